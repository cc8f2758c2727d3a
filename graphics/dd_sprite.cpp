/*
 * Collects textured-quad blits into nested batches and draws them when a batch ends, in runs that
 * share source, destination and draw state. A batch that takes layers is first sorted by a key
 * worked out when each blit is recorded, so layers must be registered before the draws they are to
 * move. The batch stack, the spare batches and the vertex list are static and have no lock, so the
 * calls belong on one thread.
 */
#include "graphics/dd_sprite.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/fatal.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "platform/video/pixel_work.h"

namespace {

constexpr int kMaxBatches = 100;
// The distance between the keys of neighbouring layers. Plain counter keys stay below it while a
// batch hands out fewer than 100000 of them, so draws without a layer sort before the first layer.
constexpr int kLayerStep = 100000;

// With bExact set the layer holds only for draws with the same source origin; otherwise it holds
// for the whole surface. nOrder is added to the key of a matching draw.
struct Layer {
  DDSURFACEDATA* lpSD;
  int32_t bExact;
  int32_t nSrcX, nSrcY;
  int32_t nOrder;
};

// One blit with the colour and operations in force when it was recorded, since the context may
// change before the batch ends. The surfaces are plain pointers and must live until then.
struct DrawRecord {
  int32_t nIndex, nKey;
  DDSURFACEDATA* lpDst;
  DDSURFACEDATA* lpSrc;
  int32_t nX, nY, nWidth, nHeight;
  int32_t nSrcX, nSrcY, nSrcWidth, nSrcHeight;
  int32_t nMode;
  uint32_t dwColor;
  uint32_t nColorOp, nAlphaOp;
  int32_t bLayerMatch;
};

struct Batch {
  int32_t bBatching = 1;
  std::vector<DrawRecord> records;
  int32_t nKeyCounter = 0;
  int32_t bLayers = 0;
  std::vector<Layer> layers;
};

std::vector<std::unique_ptr<Batch>>& Stack() {
  static std::vector<std::unique_ptr<Batch>> stack;
  return stack;
}

// Ended batches kept for the next ones: their lists keep their room, so the
// batches of a frame allocate nothing once the first frames have run.
std::vector<std::unique_ptr<Batch>>& Spare() {
  static std::vector<std::unique_ptr<Batch>> spare;
  return spare;
}

// Clearing the vectors keeps their capacity. bLayers is not reset here, so the caller has to set
// it.
std::unique_ptr<Batch> NewBatch() {
  if (Spare().empty()) return std::make_unique<Batch>();
  std::unique_ptr<Batch> b = std::move(Spare().back());
  Spare().pop_back();
  b->bBatching = 1;
  b->records.clear();
  b->nKeyCounter = 0;
  b->layers.clear();
  return b;
}

Batch* Current() { return Stack().empty() ? nullptr : Stack().back().get(); }

// The innermost batch when it takes layers.
Batch* TakingLayers() {
  Batch* b = Current();
  return b && b->bBatching && b->bLayers ? b : nullptr;
}

// A plain layer of the resolved surface after the batch's others.
void PushPlainLayer(Batch& b, DDSURFACEDATA* sd) {
  // Counting from one gives the first layer 100000; an order of 0 would mix it with the draws that
  // have no layer.
  b.layers.push_back({sd, 0, 0, 0, int32_t(b.layers.size() + 1) * kLayerStep});
}

// A plain layer of the resolved surface, unless any layer of it, plain or
// exact, is already there.
void AddPlainLayer(Batch& b, DDSURFACEDATA* sd) {
  for (const Layer& l : b.layers)
    if (l.lpSD == sd) return;
  PushPlainLayer(b, sd);
}

// Compares what DrawRun takes from the first record for the whole run, and the colour; rectangles
// may differ.
bool SameRun(const DrawRecord& a, const DrawRecord& b) {
  return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.dwColor == b.dwColor && a.nMode == b.nMode &&
         a.nColorOp == b.nColorOp && a.nAlphaOp == b.nAlphaOp;
}

// Draws records [first, last) that share source, destination and parameters.
void DrawRun(const DrawRecord* first, const DrawRecord* last) {
  DDSURFACEDATA* dst = first->lpDst;
  DDSURFACEDATA* src = first->lpSrc;
  DTDATA* s = src->lpDT;
  if (!s || !s->lpTexture || !dst->lpDT) return;
  // The run's vertices: four per record, a strip each (the list keeps its room from run to run).
  static std::vector<plat::D3DVertex> vertices;
  vertices.resize(size_t(last - first) * 4);
  const float tw = src->nTexWidth > 0 ? float(src->nTexWidth) : 1.f;
  const float th = src->nTexHeight > 0 ? float(src->nTexHeight) : 1.f;
  for (const DrawRecord* r = first; r != last; ++r) {
    plat::D3DVertex* v = &vertices[size_t(r - first) * 4];
    // The half-pixel shift matches texels to pixels: nX = 10 with nWidth = 32 spans 9.5 to 41.5.
    const float l = float(r->nX) - 0.5f, t = float(r->nY) - 0.5f;
    const float rt = float(r->nX + r->nWidth) - 0.5f, b = float(r->nY + r->nHeight) - 0.5f;
    const float u0 = float(r->nSrcX) / tw, v0 = float(r->nSrcY) / th;
    const float u1 = float(r->nSrcX + r->nSrcWidth) / tw, v1 = float(r->nSrcY + r->nSrcHeight) / th;
    v[0] = {l, t, 0.f, 1.f, r->dwColor, u0, v0};
    v[1] = {l, b, 0.f, 1.f, r->dwColor, u0, v1};
    v[2] = {rt, t, 0.f, 1.f, r->dwColor, u1, v0};
    v[3] = {rt, b, 0.f, 1.f, r->dwColor, u1, v1};
  }
  if (!DDBeginScene() || !DDSetRenderTarget(nullptr, dst)) return;
  // Mode 0 replaces what lies below, so for a keyed image the target rectangles are cleared first.
  // The clears all come before the run's draws; otherwise a later record's clear could erase an
  // earlier overlapping one.
  if (first->nMode == 0 && s->bColorKey) {
    const uint32_t clear = dst == &BackBuffer ? lpDTCon->dwScreenTransValue : lpDTCon->dwTransValue;
    for (const DrawRecord* r = first; r != last; ++r) {
      const plat::Rect rect{r->nX, r->nY, r->nX + r->nWidth, r->nY + r->nHeight};
      lpDevice->Clear(&rect, clear);
    }
  }
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLOROP, first->nColorOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG1, plat::D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG2, plat::D3DTA_DIFFUSE);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, first->nAlphaOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG1, plat::D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG2, plat::D3DTA_DIFFUSE);
  lpDevice->SetTexture(0, s->lpTexture);
  for (size_t k = 0; k < vertices.size(); k += 4)
    lpDevice->DrawPrimitiveUP(plat::D3DPT_TRIANGLESTRIP, 2, &vertices[k]);
  DDSetDefaultRenderTarget();
}

}  // namespace

void DDSpriteBegin(int bLayers) {
  if (!lpDTCon || Stack().size() >= kMaxBatches) return;
  std::unique_ptr<Batch> batch = NewBatch();
  // While the video layer skips its pixel work a batch takes no layers: they
  // would only order draws that are not made (DDBltCore).
  batch->bLayers = bLayers && !plat::PixelWorkSkipped();
  Stack().push_back(std::move(batch));
}

// Touches only the innermost batch. Blits made meanwhile are refused by DDSpriteRecord and drawn
// at once, ahead of the records already held.
void DDSpriteSuspend() {
  if (Batch* b = Current()) b->bBatching = 0;
}

void DDSpriteResume() {
  if (Batch* b = Current()) b->bBatching = 1;
}

void DDSpriteAddLayerEx(DDSURFACEDATA* lpSD, int nSrcX, int nSrcY) {
  Batch* b = TakingLayers();
  if (!b) return;
  DDSURFACEDATA* sd = DDResolveAlias(lpSD);
  for (const Layer& l : b->layers) {
    if (l.lpSD != sd) continue;
    // A whole-surface layer already covers any origin, and the same origin is not added twice; a
    // new origin gets a layer of its own.
    if (!l.bExact || (l.nSrcX == nSrcX && l.nSrcY == nSrcY)) return;
  }
  b->layers.push_back({sd, 1, nSrcX, nSrcY, int32_t(b->layers.size() + 1) * kLayerStep});
}

void DDSpriteAddLayer(DDSURFACEDATA* lpSD) {
  if (Batch* b = TakingLayers()) AddPlainLayer(*b, DDResolveAlias(lpSD));
}

bool DDSpriteTakesLayers() { return TakingLayers() != nullptr; }

void cSpriteLayers::Clear() { m_vSurfaces.clear(); }

void cSpriteLayers::Add(DDSURFACEDATA* lpSD) {
  DDSURFACEDATA* sd = DDResolveAlias(lpSD);
  if (std::find(m_vSurfaces.begin(), m_vSurfaces.end(), sd) == m_vSurfaces.end()) m_vSurfaces.push_back(sd);
}

void DDSpriteAddLayers(const cSpriteLayers& layers) {
  Batch* b = TakingLayers();
  if (!b) return;
  if (!b->layers.empty()) {
    for (DDSURFACEDATA* sd : layers.Surfaces()) AddPlainLayer(*b, sd);
    return;
  }
  // A batch without layers takes the list as it is: it has no repeats.
  b->layers.reserve(layers.Surfaces().size());
  for (DDSURFACEDATA* sd : layers.Surfaces()) PushPlainLayer(*b, sd);
}

bool DDSpriteRecord(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                    int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nMode) {
  Batch* b = Current();
  if (!b || !b->bBatching || !lpDTCon) return false;
  DrawRecord r{};
  r.lpDst = lpDstSD;
  r.lpSrc = lpSrcSD;
  r.nX = nX, r.nY = nY, r.nWidth = nWidth, r.nHeight = nHeight;
  r.nSrcX = nSrcX, r.nSrcY = nSrcY, r.nSrcWidth = nSrcWidth, r.nSrcHeight = nSrcHeight;
  r.nMode = nMode;
  bool keyed = false;
  if (b->bLayers) {
    // Draws of an image already in the batch take its key, so that they sort together.
    for (const DrawRecord& o : b->records) {
      if (o.lpSrc != lpSrcSD) continue;
      // A key that came from an exact layer is shared only with draws of the same origin, so other
      // parts of the image do not move into that layer.
      if (o.bLayerMatch && (o.nSrcX != nSrcX || o.nSrcY != nSrcY)) continue;
      r.nKey = o.nKey;
      keyed = true;
      break;
    }
  }
  if (!keyed) {
    r.nKey = b->nKeyCounter++;
    // The add functions keep a surface either as one whole layer or as distinct origins, so at
    // most one order is added. With counter 3 and a match on the second layer the key is 200003.
    for (const Layer& l : b->layers) {
      if (l.lpSD != lpSrcSD) continue;
      if (l.bExact) {
        if (l.nSrcX == nSrcX && l.nSrcY == nSrcY) {
          r.nKey += l.nOrder;
          r.bLayerMatch = 1;
        }
      } else {
        r.nKey += l.nOrder;
      }
    }
  }
  r.nIndex = int32_t(b->records.size());
  r.dwColor = lpDTCon->dwDrawColor;
  r.nColorOp = lpDTCon->nColorOp;
  r.nAlphaOp = lpDTCon->nAlphaOp;
  b->records.push_back(r);
  return true;
}

void DDSpriteEnd() {
  // While quitting, the batch stays on the stack undrawn, for DDSpriteReleaseAll to drop.
  if (bQuit) return;
  if (Stack().empty()) return;
  std::unique_ptr<Batch> batch = std::move(Stack().back());
  Stack().pop_back();
  // Hands the batch back to the spares on every way out below, including the early return for an
  // empty one.
  struct Keep {
    std::unique_ptr<Batch>& batch;
    ~Keep() { Spare().push_back(std::move(batch)); }
  } keep{batch};
  std::vector<DrawRecord>& records = batch->records;
  if (records.empty() || !lpDTCon) return;
  if (batch->bLayers) {
    std::sort(records.begin(), records.end(), [](const DrawRecord& a, const DrawRecord& b) {
      // std::sort is not stable, so the recording index breaks ties and draws of one key keep
      // their order.
      return a.nKey != b.nKey ? a.nKey < b.nKey : a.nIndex < b.nIndex;
    });
  }
  // Only neighbours are joined: sources A, A, B, A make three runs unsorted, but two once sorting
  // has brought the A draws together.
  for (size_t i = 0; i < records.size();) {
    size_t j = i + 1;
    while (j < records.size() && SameRun(records[i], records[j])) ++j;
    DrawRun(records.data() + i, records.data() + j);
    i = j;
  }
}

int DDSpriteDepth() { return int(Stack().size()); }

void DDSpriteReleaseAll() { Stack().clear(); }
