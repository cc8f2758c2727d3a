/*
 * Holds the state of a software Direct3D-style device and checks each draw before passing it to
 * the rasteriser. The state and texture setters only store values, which later draws read. Draws
 * need an open scene and an unlocked target and texture, while Clear needs only the unlocked
 * target. Both write to m_target, which starts as the back buffer, but Present shows the back
 * buffer even when another target is set. While the device is lost, calls that pass these checks
 * succeed without touching a pixel.
 */
#include "platform/video/d3d_device.h"

#include "platform/video/d3d_raster.h"
#include "platform/video/display.h"
#include "platform/video/pixel_work.h"
#include "platform/video/presenter.h"

namespace plat {

namespace {
bool BackBufferFormat(PixelFormat f) {
  return f == PixelFormat::X8R8G8B8 || f == PixelFormat::R5G6B5 || f == PixelFormat::A1R5G5B5;
}
bool TextureFormat(PixelFormat f) { return BackBufferFormat(f) || f == PixelFormat::A8R8G8B8; }
}  // namespace

// The budget is shared with the default-pool textures, so one that outlives the device can still
// give its bytes back. m_target copies m_backBuffer and so relies on being declared after it.
D3DDevice::D3DDevice(const PresentParameters& params)
    : m_params(params),
      m_backBuffer(std::make_shared<Surface>(params.width, params.height, params.format)),
      m_target(m_backBuffer),
      m_budget(std::make_shared<int64_t>(GetDisplayInfo().videoMemoryBytes)) {}

HRESULT D3DDevice::Create(const PresentParameters& params, std::unique_ptr<D3DDevice>* out) {
  if (!out || !BackBufferFormat(params.format) || params.width <= 0 || params.height <= 0)
    return D3DERR_INVALIDCALL;
  // The constructor is private, which rules out std::make_unique.
  out->reset(new D3DDevice(params));
  return D3D_OK;
}

HRESULT D3DDevice::CreateTexture(int width, int height, PixelFormat format, bool renderTarget, D3DPool pool,
                                 TexturePtr* out) {
  if (!out || width <= 0 || height <= 0 || !TextureFormat(format)) return D3DERR_INVALIDCALL;
  if (renderTarget && pool != D3DPool::Default) return D3DERR_INVALIDCALL;
  auto tex = std::make_shared<Texture>();
  if (pool == D3DPool::Default) {
    // Widened before multiplying, so large sizes do not overflow int. A 640 x 480 texture at 4
    // bytes per pixel costs 1,228,800 bytes.
    int64_t bytes = int64_t(width) * height * BytesPerPixel(format);
    if (bytes > *m_budget) return D3DERR_OUTOFVIDEOMEMORY;
    *m_budget -= bytes;
    // Set only once the bytes are charged: a texture refused above is destroyed with no budget and
    // so returns nothing it never took.
    tex->budget = m_budget;
    tex->bytes = bytes;
  }
  tex->surface = std::make_shared<Surface>(width, height, format);
  tex->renderTarget = renderTarget;
  tex->pool = pool;
  *out = std::move(tex);
  return D3D_OK;
}

// These surfaces are not charged to the video memory budget.
HRESULT D3DDevice::CreateOffscreenPlainSurface(int width, int height, PixelFormat format, SurfacePtr* out) {
  if (!out || width <= 0 || height <= 0 || !TextureFormat(format)) return D3DERR_INVALIDCALL;
  *out = std::make_shared<Surface>(width, height, format);
  return D3D_OK;
}

HRESULT D3DDevice::SetRenderTarget(const SurfacePtr& target) {
  // Refusing null keeps m_target valid; going back to the back buffer means passing
  // GetBackBuffer().
  if (!target) return D3DERR_INVALIDCALL;
  m_target = target;
  return D3D_OK;
}

HRESULT D3DDevice::BeginScene() {
  // Scenes do not nest, and a refused call leaves the open one running.
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT D3DDevice::EndScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  return D3D_OK;
}

void D3DDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  switch (state) {
    case D3DRS_ALPHABLENDENABLE: m_state.blend = value != 0; break;
    case D3DRS_SRCBLEND: m_state.srcBlend = value; break;
    case D3DRS_DESTBLEND: m_state.destBlend = value; break;
    case D3DRS_TEXTUREFACTOR: m_state.textureFactor = value; break;
    default: break;
  }
}

void D3DDevice::SetTextureStageState(int stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (stage != 0) return;  // one stage is all the drawing code uses
  switch (type) {
    case D3DTSS_COLOROP: m_state.colorOp = value; break;
    case D3DTSS_COLORARG1: m_state.colorArg1 = value; break;
    case D3DTSS_COLORARG2: m_state.colorArg2 = value; break;
    case D3DTSS_ALPHAOP: m_state.alphaOp = value; break;
    case D3DTSS_ALPHAARG1: m_state.alphaArg1 = value; break;
    case D3DTSS_ALPHAARG2: m_state.alphaArg2 = value; break;
  }
}

void D3DDevice::SetTexture(int stage, const TexturePtr& texture) {
  // The device shares ownership, so a bound default-pool texture keeps its video memory until
  // another is bound or Reset drops it. Null unbinds, and draws then run without a texture.
  if (stage == 0) m_texture = texture;
}

HRESULT D3DDevice::Clear(const Rect* rect, uint32_t argb) {
  if (!m_target || m_target->IsLocked()) return D3DERR_INVALIDCALL;
  if (m_lost) return D3D_OK;
  Rect r = rect ? *rect : FullRect(*m_target);
  // Works on a copy, so the caller's rectangle is not changed by the clipping.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, m_target->Width());
  r.bottom = std::min(r.bottom, m_target->Height());
  if (PixelWorkSkipped()) return D3D_OK;
  FillRect(*m_target, r, FromArgb(m_target->Format(), argb));
  return D3D_OK;
}

HRESULT D3DDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, int count, const D3DVertex* vertices) {
  if (!m_inScene || !m_target || m_target->IsLocked()) return D3DERR_INVALIDCALL;
  if (m_texture && m_texture->surface->IsLocked()) return D3DERR_INVALIDCALL;
  // Tested after the call checks, so misuse is reported the same way whether or not pixels are
  // drawn.
  if (m_lost || PixelWorkSkipped()) return D3D_OK;
  RasterPrimitives(m_state, *m_target, m_texture ? m_texture->surface.get() : nullptr, type, vertices, count);
  return D3D_OK;
}

HRESULT D3DDevice::ClearAndDraw(const Rect* rect, uint32_t argb, D3DPRIMITIVETYPE type, int count,
                                const D3DVertex* vertices) {
  const Surface* tex = m_texture ? m_texture->surface.get() : nullptr;
  // Anything that would make either step fail or do nothing goes to the separate calls below,
  // which then decide the result. RasterKeyedOnFill returns false before writing any pixel, so
  // falling through starts from an untouched target.
  if (m_inScene && m_target && !m_target->IsLocked() && tex && !tex->IsLocked() && !m_lost && !PixelWorkSkipped() &&
      RasterKeyedOnFill(m_state, *m_target, tex, type, vertices, count, rect ? *rect : FullRect(*m_target),
                        FromArgb(m_target->Format(), argb)))
    return D3D_OK;
  // The result can be dropped: Clear fails only for a missing or locked target, which
  // DrawPrimitiveUP reports too. Outside a scene the fill still happens and the draw returns
  // D3DERR_INVALIDCALL.
  Clear(rect, argb);
  return DrawPrimitiveUP(type, count, vertices);
}

HRESULT D3DDevice::GetRenderTargetData(const Surface& rt, Surface& system) {
  if (system.IsLocked()) return D3DERR_INVALIDCALL;
  return system.CopyFrom(rt) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3DDevice::UpdateSurface(const Surface& system, Surface& dst) {
  if (dst.IsLocked()) return D3DERR_INVALIDCALL;
  return dst.CopyFrom(system) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3DDevice::Present() { return Present(m_params.vsync); }

HRESULT D3DDevice::Present(bool waitShown) {
  if (m_lost) return D3DERR_DEVICELOST;
  CurrentPresenter()->PresentSurface(*m_backBuffer, nullptr, waitShown);
  return D3D_OK;
}

HRESULT D3DDevice::Reset(const PresentParameters& params) {
  // Checked first, so a refused format leaves the device as it was, still lost if it was lost.
  if (!BackBufferFormat(params.format)) return D3DERR_INVALIDCALL;
  m_params = params;
  // Holders of the old back buffer keep a surface that is no longer shown and must fetch the new
  // one. The pipeline state and the memory budget carry over.
  m_backBuffer = std::make_shared<Surface>(params.width, params.height, params.format);
  m_target = m_backBuffer;
  m_texture.reset();
  m_inScene = false;
  m_lost = false;
  return D3D_OK;
}

}  // namespace plat
