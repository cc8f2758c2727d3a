#include "graphics/display_facts.h"

#include "graphics/dd_context.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/text/text_font.h"
#include "platform/video/d3d_device.h"
#include "platform/video/display.h"
#include "platform/video/presenter.h"
#include "platform/window/window.h"

namespace {

// The usages of the format table the software device serves with the display
// format: render targets, dynamic, write-only and software-processed resources.
constexpr bool kUsageServed[11] = {false, false, false, false, true, false, false, false, true, true, true};

// The descriptions of the renderers SDL makes, by their names.
struct RendererText {
  const char* name;
  const char* description;
};
constexpr RendererText kRendererTexts[] = {
    {"software", "Software renderer"},
    {"opengl", "OpenGL renderer"},
    {"opengles2", "OpenGL ES 2 renderer"},
    {"opengles", "OpenGL ES renderer"},
};

// The adapter is the renderer that shows the frames; without one (no
// window) the frames are made and kept in software.
void DescribeRenderer(DisplayAdapterFacts* a) {
  a->driver = plat::CurrentPresenter()->RendererName();
  if (a->driver.empty()) a->driver = "software";
  a->description = a->driver + " renderer";
  for (const RendererText& t : kRendererTexts)
    if (a->driver == t.name) a->description = t.description;
}

class cVideoDisplayFacts : public cDisplayFacts {
 public:
  bool GetScreenSize(int* width, int* height) override {
    *width = plat::GetSystemMetrics(plat::SM_CXSCREEN);
    *height = plat::GetSystemMetrics(plat::SM_CYSCREEN);
    return *width > 0 && *height > 0;
  }
  bool GetSystemFont(std::string* face, int* width, int* height, unsigned* pitchFamily) override {
    const plat::FaceMatch match = plat::MatchFontFace(plat::kDialogFontFace);
    if (match.file.empty()) return false;
    *face = match.family;
    *width = 0;
    *height = plat::kDialogFontPixels;
    *pitchFamily = kVariablePitchSwiss;
    return true;
  }
  bool GetMode(bool* windowed, int* bitsPerPixel) override {
    if (!DDSet.bStarted) return false;
    *windowed = DDSet.nWindowMode != 0;
    *bitsPerPixel = DDSet.nBpp;
    return true;
  }
  bool GetVideoMemory(uint64_t* freeBytes, uint64_t* totalBytes, unsigned* refreshRate) override {
    if (!lpDDraw) return false;
    // The DirectDraw device keeps its surfaces in memory of its own: all of the
    // display's video memory stays free.
    const plat::DisplayInfo& info = plat::GetDisplayInfo();
    *totalBytes = *freeBytes = uint64_t(info.videoMemoryBytes);
    *refreshRate = unsigned(info.refreshRate);
    return true;
  }
  bool HasDirect3D() override { return lpDTCon != nullptr && lpDevice != nullptr; }
  std::string GetDirectXVersion() override { return ""; }
  bool GetTextureMemory(uint64_t* bytes) override {
    if (!lpDevice) return false;
    const int64_t left = lpDevice->GetAvailableTextureMem();
    *bytes = left > 0 ? uint64_t(left) : 0;
    return true;
  }
  std::vector<DisplayAdapterFacts> GetAdapters() override {
    DisplayAdapterFacts a;
    DescribeRenderer(&a);
    a.maxTextureWidth = lpDTCon ? lpDTCon->nMaxTextureWidth : 0;
    a.maxTextureHeight = lpDTCon ? lpDTCon->nMaxTextureHeight : 0;
    a.maxTextureBlendStages = 1;  // texture stage 0 only
    a.maxSimultaneousTextures = 1;
    a.texturePow2 = lpDTCon && lpDTCon->bPow2;
    a.textureSquareOnly = lpDTCon && lpDTCon->bSquareOnly;
    a.dynamicTextures = lpDTCon && lpDTCon->bDynamicTexture;
    return {a};
  }
  FormatCheck CheckFormat(int usage, bool) override {
    if (usage < 0 || usage >= 11) return FormatCheck::InvalidCall;
    return kUsageServed[usage] ? FormatCheck::Ok : FormatCheck::NotAvailable;
  }

 private:
  static constexpr unsigned kVariablePitchSwiss = 0x22;  // VARIABLE_PITCH | FF_SWISS
};

}  // namespace

cDisplayFacts* GraphicsDisplayFacts() {
  static cVideoDisplayFacts facts;
  return &facts;
}
