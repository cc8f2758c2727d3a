// The game on an X server of a test's own (1280x1024), under a window
// manager of any kind (own_window_manager.h) or on a bare server without
// one, for whole-program tables whose rows name the desktop (a row's Param
// has .desktop): a player typing and clicking (XInput), a taskbar under the
// manager (Taskbar), the demo written into a folder of the test's own, and
// the game window found and read as the player sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace testing_support {

// A bare X server, or one a window manager of the kind manages.
struct Desktop {
  bool bare = true;
  WindowManagerKind kind = WindowManagerKind::kOpenbox;

  static constexpr Desktop Bare() { return {}; }
  static constexpr Desktop Under(WindowManagerKind kind) { return {false, kind}; }
  // "Bare", or the manager's name with a capital ("Openbox", "Fvwm3"), for
  // a row's name.
  std::string Name() const {
    std::string name = bare ? "bare" : WindowManagerName(kind);
    name[0] = char(name[0] - 'a' + 'A');
    return name;
  }
};

template <class Param>
class DesktopGame : public ::testing::TestWithParam<Param> {
 protected:
  static constexpr int kScreenW = 1280, kScreenH = 1024;

  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!row_.desktop.bare) {
      manager_ = std::make_unique<OwnWindowManager>(server_.Display(), row_.desktop.kind);
      if (!manager_->Installed()) GTEST_SKIP() << manager_->Why();
      ASSERT_TRUE(manager_->Running()) << manager_->Why();
    }
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    dir_.ChangeInto();
    WriteDemoPlayFolder();
  }

  // The game window shown (its client area; under the manager the client
  // it manages, at least kGameWidth wide).
  bool FindGame(XInput::Shown* window) {
    if (row_.desktop.bare) return user_.FindShown(kGameTitle, window) && window->width >= kGameWidth;
    Taskbar::Client c;
    if (!taskbar_.Find(kGameTitle, &c) || !c.viewable || c.area.width < kGameWidth) return false;
    *window = c.area;
    return true;
  }
  // The pixels of the game's 640x480 screen in the rectangle that pass, as
  // the window found last shows them.
  int CountInGame(int left, int top, int width, int height, bool (*pass)(uint32_t)) {
    const std::vector<uint32_t> px = user_.Grab(window_);
    const GameScreen screen{px, window_};
    return int(screen.Count(left, top, width, height, pass) / (screen.Scale() * screen.Scale()));
  }
  int TitleRow() { return TitleMenuRow(user_, window_); }

  const Param row_ = this->GetParam();
  OwnXServer server_{kScreenW, kScreenH};
  std::unique_ptr<OwnWindowManager> manager_;
  TempDir dir_;
  XInput user_{server_.Display()};
  Taskbar taskbar_{server_.Display()};
  XInput::Shown window_{};
};

}  // namespace testing_support
