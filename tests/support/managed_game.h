// The game under a window manager of a test's own, for whole-program tables
// (a row's Param names its manager as .manager, and may name the monitors of
// its desktop as .monitors): an X server of its own with
// the manager started on it (support/own_window_manager.h), a player typing
// and clicking (XInput) and a taskbar (Taskbar), the demo written into a
// folder of the test's own with Direct3D chosen (no drawing-mode question),
// and the built program started there as a player starts it, each start's
// error output kept.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/framed_window.h"
#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

namespace testing_support {

template <class Param>
class ManagedGame : public ::testing::TestWithParam<Param> {
 protected:
  static constexpr int kScreenW = 1280, kScreenH = 1024;

  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!manager_.Installed()) GTEST_SKIP() << manager_.Why();
    ASSERT_TRUE(manager_.Running()) << manager_.Why();
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    dir_.ChangeInto();
    WriteDemoPlayFolder();
    // Direct3D chosen in System.ini: no drawing-mode question.
    SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  }

  // The game program as a player starts it, its error output kept.
  GameProcess Start(const std::vector<std::string>& args = {}) {
    const std::string errors = dir_.str() + "/errors" + std::to_string(starts_++) + ".txt";
    return GameProcess(server_.Display(), [args, errors] { return ExecGameProgram(args, {}, errors); });
  }
  // No start told an X protocol error: neither on its error output nor in
  // the report, where the program writes a request that was refused.
  void ExpectNoXError() {
    std::vector<std::string> files{dir_.str() + "/Report_Game.txt"};
    for (int i = 0; i < starts_; ++i) files.push_back(dir_.str() + "/errors" + std::to_string(i) + ".txt");
    for (const std::string& file : files) {
      std::ifstream in(file);
      const std::string said{std::istreambuf_iterator<char>(in), {}};
      EXPECT_EQ(said.find("X Error"), std::string::npos) << file << " tells an X error:\n" << said;
    }
  }

  // The game window (at least kGameWidth wide) shown, framed by the manager.
  bool FindGame(Taskbar::Client* game) {
    return taskbar_.Find(kGameTitle, game) && game->viewable && game->area.width >= kGameWidth &&
           FrameAround(user_.Connection(), game->area.id).known;
  }
  // The row of the title's menu its cursor is on, read where the game window
  // is now (-1 for none): the game may still correct its place after it drew
  // the title (once the manager's frame holds still, on a loaded machine late).
  int TitleRowNow(Taskbar::Client* window) { return FindGame(window) ? TitleMenuRow(user_, window->area) : -1; }
  // The game's title shows its menu, the cursor on the first row.
  bool WaitForTitle(GameProcess& game, Taskbar::Client* window) {
    return game.WaitFor(kGuard, [&] { return TitleRowNow(window) == 0; });
  }
  static Box ClientBox(const Taskbar::Client& c) {
    return {c.area.x, c.area.y, c.area.x + c.area.width, c.area.y + c.area.height};
  }
  // The close box on the title: the game ends at once, in order.
  void CloseAtTheTitle(GameProcess& game, const Taskbar::Client& window, int start) {
    ASSERT_TRUE(taskbar_.CloseBox(window.area.id));
    ASSERT_TRUE(game.WaitForEnd(kGuard)) << "start " << start << ": the close box left the game running";
    EXPECT_EQ(game.ExitCode(), 0) << "start " << start;
  }
  // The keys given to a window as the player gives them: the pointer on it
  // (a manager whose focus follows the pointer), a click near its top-left
  // corner, clear of its buttons (one whose focus follows clicks). The
  // click comes where the window is then, once it holds still (the game may
  // still correct its place after it drew its first frame): never on the
  // frame around it, whose buttons open the manager's menus.
  bool GiveKeys(GameProcess& game, XInput::Shown* w) {
    return game.WaitFor(kGuard, [&] { return user_.ClickIn(w, 6, 6); });
  }
  // A key tapped into the window once the keys reach it (the manager gave
  // it the focus), and what the key does seen: a key sent before would go
  // to another window.
  bool KeyInto(GameProcess& game, unsigned long window, const char* key, const std::function<bool()>& done) {
    if (!game.WaitFor(kGuard, [&] { return taskbar_.Focused() == window; })) return false;
    user_.Key(key);
    return game.WaitFor(kGuard, done);
  }
  // Iconified by the player (the taskbar's request, ICCCM's WM_CHANGE_STATE).
  void Iconify(GameProcess& game, Taskbar::Client& window) {
    ASSERT_TRUE(taskbar_.Iconify(window.area.id));
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kGameTitle, &window) && !window.viewable; }))
        << "the game window was not iconified";
  }
  // A question of its own window, shown and drawn; its place then.
  bool WaitForQuestion(GameProcess& process, const char* title, Taskbar::Client* question) {
    return process.WaitFor(kGuard, [&] {
      return taskbar_.Find(title, question) && question->viewable && user_.DrawnAndStill(question->area, kDialogFace);
    });
  }
  void EndInOrder(GameProcess& game) {
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(kGuard));
    EXPECT_EQ(game.ExitCode(), 0);
  }

  // The server's monitors: a row's own (a member `monitors`, when it names
  // any), else one screen of kScreenW x kScreenH.
  static std::vector<MonitorSize> MonitorsOf(const Param& row) {
    if constexpr (requires { row.monitors; })
      if (!row.monitors.empty()) return row.monitors;
    return {{kScreenW, kScreenH}};
  }

  const Param row_ = this->GetParam();
  OwnXServer server_{MonitorsOf(row_)};
  OwnWindowManager manager_{server_.Display(), row_.manager};
  TempDir dir_;
  XInput user_{server_.Display()};
  Taskbar taskbar_{server_.Display()};
  int starts_ = 0;
};

}  // namespace testing_support
