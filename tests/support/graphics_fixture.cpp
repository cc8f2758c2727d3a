/*
 * Runs graphics tests without a real display: SetUp swaps in a null presenter and a recording
 * message box, Start brings up the chosen back end, Pixel reads results back, and TearDown undoes
 * it all. The presenter, box backend, display info, DDSet and bQuit are process-wide, so each test
 * has to reset them for the next.
 */
#include "support/graphics_fixture.h"

#include "foundation/fatal.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "platform/video/display.h"
#include "platform/video/message_box.h"

namespace testing_support {

std::vector<std::string> GraphicsTest::s_boxes;

namespace {
// Answers OK at once, so code that shows a box carries on; a null text is recorded as an empty
// string.
int RecordBox(const char* text, const char*, int) {
  GraphicsTest::s_boxes.push_back(text ? text : "");
  return plat::IDOK;
}
}  // namespace

void GraphicsTest::SetUp() {
  m_dir.ChangeInto();
  s_boxes.clear();
  plat::SetMessageBoxBackend(RecordBox);
  plat::ResetDisplayInfo();
  m_presenter = std::make_shared<plat::NullPresenter>();
  plat::SetPresenter(m_presenter);
  bQuit = 0;
}

void GraphicsTest::TearDown() {
  // Shut down first, while the presenter and box recorder are still installed.
  DDEnd();
  DDSet = DDSETTINGS{};
  plat::SetPresenter(nullptr);
  plat::SetMessageBoxBackend(nullptr);
  plat::ResetDisplayInfo();
}

std::string GraphicsModeName(const GraphicsMode& m) {
  return std::string(m.bD3D ? "D3D" : "DD") + std::to_string(m.nBpp) + (m.nWindowMode ? "Window" : "FullScreen");
}

void PrintTo(const GraphicsMode& m, std::ostream* os) { *os << GraphicsModeName(m); }

bool GraphicsTest::Start(GraphicsMode m, int width, int height) {
  // Red equals the index, so no two entries match: entry 10 is 10, 245, 5.
  for (int i = 0; i < 256; ++i) BasePalette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  return DDInit(m.bD3D, nullptr, width, height, m.nBpp, 0, m.nWindowMode, 1, 60, 0, nullptr, nullptr, 0, 0);
}

void GraphicsTest::WriteFile(const std::string& name, const std::string& bytes) { WriteAll(m_dir.path() / name, bytes); }

uint32_t GraphicsTest::Pixel(DDSURFACEDATA* sd, int x, int y) {
  DDSURFACEDATA* r = DDResolveAlias(sd);
  DDResolveVirtual(&r);
  plat::Surface* s = r->Pixels();
  if (!s) return 0xDEADBEEF;
  if (s->Format() == plat::PixelFormat::I8 && lpDDPalette) {
    const auto& e = lpDDPalette->entries[s->GetPixel(x, y)];
    // Alpha is forced opaque; an entry of 10, 245, 5 gives 0xFF0AF505.
    return 0xFF000000u | uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
  }
  return s->GetArgb(x, y);
}

}  // namespace testing_support
