// The file choosers over an 8-bit DirectDraw display: palette entry 0 is black
// while a chooser is open, shown so behind it, and the game's colour again after.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell_ops/shell_ops.h"
#include "graphics/dd_palette.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "support/graphics_fixture.h"

namespace {

class DialogPaletteTest : public testing_support::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    plat::UseScriptedDialogs();
    plat::ClearDialogScripts();
  }
  void TearDown() override {
    EXPECT_EQ(plat::PendingDialogScripts(), 0);
    GraphicsTest::TearDown();
  }
  // Entry 0 of the DirectDraw palette and the colour the last shown frame has
  // where the screen holds index 0.
  uint32_t ShownEntryZero() {
    const plat::Frame f = m_presenter->LastFrame();
    return f.pixels.empty() ? 0xDEADBEEF : f.At(0, 0);
  }
  static uint32_t Rgb(const PALETTEENTRY& e) { return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue; }
};

TEST_F(DialogPaletteTest, EntryZeroIsBlackOnlyWhileAChooserIsOpen) {
  const char filter[] = "All\0*\0";
  using Chooser = std::function<int()>;
  char file[260] = "";
  const Chooser choosers[] = {
      [&] { return OpenFileDlg(nullptr, file, 260, filter, "load", "", nullptr, 0, nullptr); },
      [&] { return SaveFileDlg(nullptr, file, filter, "save", "", nullptr, 0); },
  };
  ASSERT_TRUE(Start({0, 8, 0}));  // DirectDraw full screen: the screen holds index 0
  const PALETTEENTRY game{10, 20, 30, 0};
  DisplayPalette[0] = game;
  lpDDPalette->entries[0] = game;
  for (const Chooser& choose : choosers) {
    uint32_t entryWhileOpen = 1, shownWhileOpen = 1;
    plat::PushDialogScript([&](plat::HWND dlg, int) {
      entryWhileOpen = Rgb(lpDDPalette->entries[0]);
      shownWhileOpen = ShownEntryZero();
      plat::ClickItem(dlg, plat::IDCANCEL);
    });
    EXPECT_EQ(choose(), 0);
    EXPECT_EQ(entryWhileOpen, 0u);
    EXPECT_EQ(shownWhileOpen, 0u);
    EXPECT_EQ(Rgb(lpDDPalette->entries[0]), 0x0A141Eu);  // back, cancelled or not
    EXPECT_EQ(ShownEntryZero(), 0x0A141Eu);
  }
}

// Other depths and back ends have no palette to change.
TEST_F(DialogPaletteTest, OtherDisplaysAreLeftAlone) {
  ASSERT_TRUE(Start({0, 32, 0}));
  const int shown = m_presenter->PresentedCount();
  plat::PushDialogScript([](plat::HWND dlg, int) { plat::ClickItem(dlg, plat::IDCANCEL); });
  char file[260] = "";
  EXPECT_EQ(SaveFileDlg(nullptr, file, "All\0*\0", "save", "", nullptr, 0), 0);
  EXPECT_EQ(m_presenter->PresentedCount(), shown);
}

}  // namespace
