// A window of one of the game's dialogs destroyed by another program (any
// client of the X server may destroy any window; this one keeps its
// connection open), on a bare X server and under openbox and twm: the
// dialog takes it as its close box, and the game goes on or ends in order
// within a few seconds, never waiting for ever for a window nobody sees.
// - The drawing-mode dialog at the start: its cancel (ゲーム中止), the start
//   ends (exit code 1) and the report tells the player's cancel.
// - The first start's question whether to make data\ (Yes/No): its No, and
//   the error box that follows (OK): the start ends, exit code 1, no data\.
// - A second copy's question (二重起動): its No, the second copy ends (exit
//   code 1) and the running copy goes on taking keys.
// - The quit question of an iconified game (its own window, brought back
//   with the game by the taskbar): its No (いいえ), the game goes on showing
//   its list and taking keys.
// Each desktop's rows run on another of SDL's renderers: the OpenGL ones
// make a window's X window anew as they are made. A dialog's window still
// carries its title in WM_NAME and the iconified game's question its
// transient-for. Neither the report nor any error output tells an X error.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/other_client.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameProcess;
using testing_support::kDialogFace;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::ReadAll;
using testing_support::WindowManagerKind;
using testing_support::XInput;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kDataQuestion = reinterpret_cast<const char*>(u8"デフォルトデータ作成の確認");
const char* const kErrorBox = reinterpret_cast<const char*>(u8"エラー");
const char* const kQuitCaption = reinterpret_cast<const char*>(u8"終了確認");

// The dialog's answer and what the game does next on a loaded machine, at
// most: a few seconds where the machine is not loaded. The end of a
// sanitized process takes longer (its leak check): kGuard.
constexpr double kAnswerBound = 15;

// The exposes the X server sends a window from now on, as its program gets
// them, on a connection of their own.
class Exposes {
 public:
  Exposes(const std::string& display, unsigned long window) : m_window(window) {
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) return;
    testing_support::TrappedXErrors trap(m_display);
    XSelectInput(m_display, m_window, ExposureMask);
    XSync(m_display, False);
    m_ok = trap.Count() == 0;
  }
  ~Exposes() {
    if (!m_display) return;
    testing_support::TrappedXErrors trap(m_display);
    XCloseDisplay(m_display);
  }
  Exposes(const Exposes&) = delete;
  Exposes& operator=(const Exposes&) = delete;
  bool Ok() const { return m_ok; }
  // Those sent so far.
  int Seen() {
    testing_support::TrappedXErrors trap(m_display);
    XSync(m_display, False);
    while (XPending(m_display)) {
      XEvent e;
      XNextEvent(m_display, &e);
      if (e.type == Expose && e.xexpose.window == m_window) ++m_seen;
    }
    return m_seen;
  }

 private:
  Display* m_display = nullptr;
  unsigned long m_window;
  bool m_ok = false;
  int m_seen = 0;
};

enum class Desktop { kBare, kOpenbox, kTwm };
enum class Case { kDrawingModeDialog, kDataQuestion, kSecondCopysQuestion, kIconifiedQuitQuestion };
struct Row {
  Desktop desktop;
  Case what;
  const char* renderer;  // SDL_RENDER_DRIVER
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const struct {
    Desktop desktop;
    const char* renderer;
  } desktops[] = {{Desktop::kBare, "opengles2"}, {Desktop::kOpenbox, "opengl"}, {Desktop::kTwm, "software"}};
  for (const auto& d : desktops)
    for (Case c : {Case::kDrawingModeDialog, Case::kDataQuestion, Case::kSecondCopysQuestion,
                   Case::kIconifiedQuitQuestion})
      // Nothing iconifies a window where no window manager runs.
      if (d.desktop != Desktop::kBare || c != Case::kIconifiedQuitQuestion) rows.push_back({d.desktop, c, d.renderer});
  return rows;
}
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const desktops[] = {"Bare", "Openbox", "Twm"};
  static const char* const cases[] = {"DrawingModeDialog", "DataQuestion", "SecondCopysQuestion",
                                      "IconifiedQuitQuestion"};
  return std::string(desktops[int(info.param.desktop)]) + "_" + cases[int(info.param.what)];
}

class DialogWindowDestroyed : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (row_.desktop != Desktop::kBare) {
      const WindowManagerKind kind = row_.desktop == Desktop::kTwm ? WindowManagerKind::kTwm : WindowManagerKind::kOpenbox;
      manager_ = std::make_unique<testing_support::OwnWindowManager>(server_.Display(), kind);
      if (!manager_->Installed()) GTEST_SKIP() << manager_->Why();
      ASSERT_TRUE(manager_->Running()) << manager_->Why();
    }
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    ASSERT_TRUE(other_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();  // asks for the drawing mode at every start
    // Direct3D chosen in System.ini but for the drawing-mode dialog's row.
    if (row_.what != Case::kDrawingModeDialog)
      testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  }
  // The game program as a player starts it, on the row's renderer, its error output kept.
  GameProcess Start() {
    const std::string errors = dir_.str() + "/errors" + std::to_string(starts_++) + ".txt";
    const std::string renderer = row_.renderer;
    return GameProcess(server_.Display(), [errors, renderer] {
      return testing_support::ExecGameProgram({}, {{"SDL_RENDER_DRIVER", renderer}}, errors);
    });
  }
  // A shown window of the game's with the title: the game window (wide) or
  // a dialog's (narrower). On a bare server the program's own top-level
  // window, under a manager the client window in the manager's frame.
  bool Find(const std::string& title, bool wide, XInput::Shown* found) {
    if (row_.desktop != Desktop::kBare) return testing_support::FindManaged(user_, title, wide, found);
    for (const XInput::Shown& s : user_.ShownWindows())
      if (s.title == title && (s.width >= kGameWidth) == wide) {
        *found = s;
        return true;
      }
    return false;
  }
  // The dialog's window shown and drawn (its body shows and holds still),
  // looked at where it is at each look.
  bool WaitForDialog(GameProcess& process, const std::string& title, XInput::Shown* dialog) {
    return process.WaitFor(kGuard,
                           [&] { return Find(title, false, dialog) && user_.DrawnAndStill(*dialog, kDialogFace); });
  }
  // The game window shows its title's menu, the cursor on the row.
  bool WaitForTitleRow(GameProcess& game, XInput::Shown* window, int row) {
    return game.WaitFor(kGuard,
                        [&] { return Find(kGameTitle, true, window) && testing_support::TitleMenuRow(user_, *window) == row; });
  }
  // The game window has the keys: the X server sends them to it (under twm
  // they follow the pointer, which goes onto the window first), and the
  // game, told so, draws its frames again (it stands still while it has
  // not the keys, and would miss a key sent before). A frame is seen as a
  // dot of the test's own covered (WaitForDrawnFrames); while a dialog holds
  // the game (its workers suspended), the window thread covers it too, as
  // it shows the last frame again at an expose of the window, and a key
  // typed into the game window then is the dialog's to drop. Given the
  // window's exposes (watched from before they could come), more dots
  // covered than exposes seen take a frame of the game's own.
  bool KeysOnGame(GameProcess& game, XInput::Shown* window, Exposes* exposes = nullptr) {
    if (row_.desktop == Desktop::kTwm) user_.MoveTo(window->x + window->width / 2, window->y + window->height / 2);
    if (!game.WaitFor(kGuard, [&] {
          if (!Find(kGameTitle, true, window)) return false;
          return row_.desktop == Desktop::kBare ? user_.FocusedTitle() == kGameTitle
                                                : taskbar_.Focused() == window->id;
        }))
      return false;
    for (int covered = 0; covered <= (exposes ? exposes->Seen() : 0); ++covered)
      if (!testing_support::WaitForDrawnFrames(game, user_, *window, 1)) return false;
    return true;
  }
  // Another program destroys the window (and keeps its connection).
  void Destroy(const XInput::Shown& window) {
    ASSERT_TRUE(other_.Destroy(window.id)) << "the window was not there to destroy";
  }
  // The report tells the line within the answer's bound.
  bool ReportSays(GameProcess& game, const std::string& line) {
    return game.WaitFor(kAnswerBound, [&] { return ReadAll("Report_Game.txt").find(line) != std::string::npos; });
  }
  // A dialog's window reads its title in WM_NAME (a renderer that made its X
  // window anew leaves SDL's own there, the UTF-8 bytes typed as Latin-1).
  void ExpectNamed(const XInput::Shown& dialog, const std::string& title) {
    EXPECT_EQ(testing_support::WmNameAsRead(user_, dialog), title);
  }
  // What the starts told (for a failure's message): the report and each error output.
  std::string Told() {
    std::string told = "\nReport_Game.txt:\n" + ReadAll("Report_Game.txt");
    for (int i = 0; i < starts_; ++i) {
      const std::string file = dir_.str() + "/errors" + std::to_string(i) + ".txt";
      told += "\n" + file + ":\n" + ReadAll(file);
    }
    return told;
  }
  // No start told an X protocol error: neither on its error output nor in the report.
  void ExpectNoXError() {
    std::vector<std::string> files{"Report_Game.txt"};
    for (int i = 0; i < starts_; ++i) files.push_back(dir_.str() + "/errors" + std::to_string(i) + ".txt");
    for (const std::string& file : files) {
      const std::string said = ReadAll(file);
      EXPECT_EQ(said.find("X Error"), std::string::npos) << file << " tells an X error:\n" << said;
    }
  }
  void EndInOrder(GameProcess& game) {
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(kGuard));
    EXPECT_EQ(game.ExitCode(), 0);
  }

  const Row row_ = GetParam();
  testing_support::OwnXServer server_{1280, 1024};
  std::unique_ptr<testing_support::OwnWindowManager> manager_;
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
  testing_support::Taskbar taskbar_{server_.Display()};
  testing_support::OtherClient other_{server_.Display()};
  int starts_ = 0;
};

TEST_P(DialogWindowDestroyed, IsTakenAsItsCloseBox) {
  switch (row_.what) {
    case Case::kDrawingModeDialog: {
      GameProcess game = Start();
      XInput::Shown dialog;
      ASSERT_TRUE(WaitForDialog(game, kGameTitle, &dialog)) << "no drawing-mode dialog";
      ASSERT_NO_FATAL_FAILURE(Destroy(dialog));
      EXPECT_TRUE(ReportSays(game, "Startup: the player cancelled the drawing-mode dialog"))
          << "the start waits for the destroyed dialog" << Told();
      ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the start did not end";
      EXPECT_EQ(game.ExitCode(), 1) << Told();
      break;
    }
    case Case::kDataQuestion: {
      fs::remove_all("data");
      GameProcess game = Start();
      XInput::Shown question, box;
      ASSERT_TRUE(WaitForDialog(game, kDataQuestion, &question)) << "no data\\ question";
      ExpectNamed(question, kDataQuestion);
      ASSERT_NO_FATAL_FAILURE(Destroy(question));
      ASSERT_TRUE(WaitForDialog(game, kErrorBox, &box))
          << "the destroyed question was not declined (the game " << (game.Running() ? "runs" : "ended with ")
          << game.ExitCode() << ")" << Told();
      ExpectNamed(box, kErrorBox);
      ASSERT_NO_FATAL_FAILURE(Destroy(box));
      EXPECT_TRUE(ReportSays(game, "Startup: folders failed"))
          << "the start waits for the destroyed box" << Told();
      ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the start did not end";
      EXPECT_EQ(game.ExitCode(), 1) << Told();
      EXPECT_FALSE(fs::exists("data"));
      break;
    }
    case Case::kSecondCopysQuestion: {
      GameProcess first = Start();
      XInput::Shown window;
      ASSERT_TRUE(WaitForTitleRow(first, &window, 0)) << "the first copy did not show its title";
      // The second copy gives the keys back to the window that had them.
      ASSERT_TRUE(KeysOnGame(first, &window)) << "the first copy has not the keys";
      GameProcess second = Start();
      XInput::Shown question;
      ASSERT_TRUE(WaitForDialog(second, testing_support::kSecondCopyTitle, &question)) << "the second copy did not ask";
      ExpectNamed(question, testing_support::kSecondCopyTitle);
      ASSERT_NO_FATAL_FAILURE(Destroy(question));
      ASSERT_TRUE(second.WaitForEnd(kGuard)) << "the second copy waits for its destroyed question";
      EXPECT_EQ(second.ExitCode(), 1) << Told();
      // The running copy goes on, and takes a key.
      ASSERT_TRUE(KeysOnGame(first, &window)) << "the running copy has not the keys";
      ASSERT_TRUE(user_.Key("Down"));
      EXPECT_TRUE(WaitForTitleRow(first, &window, 1)) << "the running copy took no key";
      EndInOrder(first);
      break;
    }
    case Case::kIconifiedQuitQuestion: {
      GameProcess game = Start();
      XInput::Shown window;
      ASSERT_TRUE(WaitForTitleRow(game, &window, 0)) << "the title did not show";
      // Away from the title (where the close box ends the game at once): the
      // challenge list, two rows down.
      for (int row : {1, 2}) {
        ASSERT_TRUE(KeysOnGame(game, &window)) << "the game has not the keys";
        ASSERT_TRUE(user_.Key("Down"));
        ASSERT_TRUE(WaitForTitleRow(game, &window, row)) << "the title took no Down";
      }
      ASSERT_TRUE(user_.Key("z"));
      ASSERT_TRUE(game.WaitFor(kGuard, [&] {
        return Find(kGameTitle, true, &window) && testing_support::DemoListShown(user_, window);
      })) << "the challenge list did not show";
      // Every expose from here on (the game window shown again, its question
      // gone from over it) until the game draws again.
      Exposes exposes(server_.Display(), window.id);
      ASSERT_TRUE(exposes.Ok());
      ASSERT_TRUE(taskbar_.Iconify(window.id));
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return testing_support::Iconic(user_.Connection(), window.id); }))
          << "the game window was not iconified";
      ASSERT_TRUE(taskbar_.CloseBox(window.id));
      // The player brings the game back from the taskbar, its question over it.
      ASSERT_TRUE(game.WaitFor(kGuard, [&] { return taskbar_.Find(kQuitCaption); })) << "the close box asked nothing";
      ASSERT_TRUE(taskbar_.Restore(window.id));
      XInput::Shown question;
      ASSERT_TRUE(WaitForDialog(game, kQuitCaption, &question)) << "the question did not come back with the game";
      EXPECT_EQ(taskbar_.TransientFor(question.id), window.id) << "the question is not the game window's";
      ASSERT_NO_FATAL_FAILURE(Destroy(question));
      // No: the game goes on shown, on its list, draws its frames again and
      // takes a key (x: back to the title).
      ASSERT_TRUE(game.WaitFor(kAnswerBound, [&] {
        return !Find(kQuitCaption, false, &question) && Find(kGameTitle, true, &window) &&
               testing_support::DemoListShown(user_, window);
      })) << "the game did not go on after its destroyed question";
      ASSERT_TRUE(KeysOnGame(game, &window, &exposes))
          << "the game does not draw with the keys after its destroyed question" << Told();
      ASSERT_TRUE(user_.Key("x"));
      EXPECT_TRUE(WaitForTitleRow(game, &window, 2)) << "the game took no key after its destroyed question" << Told();
      EndInOrder(game);
      break;
    }
  }
  ExpectNoXError();
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogWindowDestroyed, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
