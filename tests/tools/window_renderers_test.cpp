// The game drawn by each renderer SDL offers on an X server of the test's own
// (Xvfb, with Mesa's OpenGL drawn in software): SDL's software renderer, and
// its OpenGL and OpenGL ES 2 ones, which a player names in SDL_RENDER_DRIVER
// (for the vertical sync). Those two make the window's X window anew as they
// are made (the window was made without OpenGL), and destroy the first one:
// that is no window destroyed by another program. Under each, the built
// game started as a player starts it plays its title and a stage, then
// closes in order, exit code 0: by SIGTERM, by the close box (in a stage the
// quit question, answered Yes), or because another program destroyed its
// window (the report tells so), also while the quit question is drawn in it
// (nothing is drawn into the window that went), and in full screen as soon
// as the window shows (the events of its showing not yet taken in: SDL would
// ask the server about the window they name). Neither the report nor the
// error output tells an X error, a game on one of OpenGL's renderers has
// Mesa's library loaded, and the report names the renderer that draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/other_client.h"

namespace {

using testing_support::GameProcess;
using testing_support::kDialogFace;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::XInput;

const char* const kGoneText = "ウインドウが他のプログラムに破棄されたため終了します";

// The quit question drawn in the window when another program destroys it:
// the question is cancelled (drawn no more) and the game closes as without it.
// A window shown full screen and destroyed as soon as it shows: the events
// of its showing (its move and resize over the screen) still wait for the
// game to take them in.
enum class Close { kSigterm, kCloseBox, kDestroyed, kDestroyedUnderTheQuestion, kDestroyedAsShown };
struct Row {
  const char* renderer;  // SDL_RENDER_DRIVER
  Close close;
  bool fullScreen = false;  // System.ini WindowMode=0
};
// The software renderer's closes by SIGTERM and by the close box are the
// other window tests' (WindowDestroyedFromOutside among them).
const Row kRows[] = {
    {"software", Close::kDestroyed},  {"software", Close::kDestroyedUnderTheQuestion},
    {"opengl", Close::kSigterm},      {"opengl", Close::kCloseBox},
    {"opengl", Close::kDestroyed},    {"opengl", Close::kDestroyedUnderTheQuestion},
    {"opengles2", Close::kSigterm},   {"opengles2", Close::kCloseBox},
    {"opengles2", Close::kDestroyed}, {"opengles2", Close::kDestroyedUnderTheQuestion},
    {"software", Close::kDestroyedAsShown, true},
    {"opengl", Close::kDestroyedAsShown, true},
    {"opengles2", Close::kDestroyedAsShown, true},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* const closes[] = {"BySIGTERM", "ByTheCloseBox", "ByAnotherProgramsDestroy",
                                       "ByAnotherProgramsDestroyUnderTheQuestion", "ByAnotherProgramsDestroyAsShown"};
  return std::string(info.param.renderer) + (info.param.fullScreen ? "_FullScreen_" : "_") + closes[int(info.param.close)];
}

using testing_support::ReadAll;

// A library of Mesa's OpenGL is mapped into the process.
bool MesaLoaded(int pid) {
  const std::string maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
  return maps.find("libGLX_mesa.so") != std::string::npos || maps.find("libEGL_mesa.so") != std::string::npos;
}

class WindowRenderers : public testing_support::GameWindowTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The drawing mode chosen in System.ini: the game window shows at once.
    testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", row_.fullScreen ? "0" : "1"}});
  }
  int TitleRow() { return testing_support::TitleMenuRow(user_, window_); }
  // A key tapped into the game window, and what it does seen.
  bool KeyDoes(GameProcess& game, const char* key, const std::function<bool()>& done) {
    return user_.Key(key) && game.WaitFor(kGuard, done);
  }
  // The quit question drawn over the stage, at the dialogs' own size (a box
  // of their face of about 220x90 pixels, less its texts and buttons): it
  // takes keys.
  bool QuestionShown() {
    const std::vector<uint32_t> px = user_.Grab(window_);
    return std::count(px.begin(), px.end(), kDialogFace) >= 5000;
  }

  // The title and a stage played, then the row's close.
  void PlayToAStageAndClose(GameProcess& game) {
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() == 0; })) << "the title did not show";
    EXPECT_EQ(MesaLoaded(game.Pid()), std::string(row_.renderer) != "software") << "the renderer is not the one named";
    // The report's display part names it.
    const std::string report = ReadAll("Report_Game.txt");
    EXPECT_NE(report.find("\nDriver : " + std::string(row_.renderer) + " 0\r\n"), std::string::npos) << report;
    // On a server without a window manager the window takes the keys as it
    // shows; the game, told so, draws its frames (it stands still while it has
    // not the keys, and would miss a key sent before).
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user_.FocusedTitle() == kGameTitle; })) << "the game has no keys";
    ASSERT_TRUE(testing_support::WaitForDrawnFrames(game, user_, window_, 1)) << "the game draws no frame";

    // Two rows down to the challenge list, into it, and into its stage.
    ASSERT_TRUE(KeyDoes(game, "Down", [&] { return TitleRow() == 1; })) << "the title took no Down";
    ASSERT_TRUE(KeyDoes(game, "Down", [&] { return TitleRow() == 2; })) << "the title took no second Down";
    ASSERT_TRUE(KeyDoes(game, "z", [&] { return TitleRow() < 0 && testing_support::DemoListShown(user_, window_); }))
        << "the challenge list did not show";
    ASSERT_TRUE(KeyDoes(game, "z", [&] { return testing_support::DemoStageShown(user_, window_); }))
        << "the stage did not show";

    switch (row_.close) {
      case Close::kSigterm: ::kill(game.Pid(), SIGTERM); break;
      case Close::kCloseBox:
      case Close::kDestroyedUnderTheQuestion:
        ASSERT_TRUE(user_.RequestClose());
        ASSERT_TRUE(game.WaitFor(kGuard, [&] { return QuestionShown(); })) << "the close box asked no question";
        if (row_.close == Close::kCloseBox) {
          ASSERT_TRUE(user_.Key("Return"));  // Yes, the question's first button
          break;
        }
        [[fallthrough]];
      case Close::kDestroyed: ASSERT_TRUE(other_.Destroy(window_.id)) << "the window was not there to destroy"; break;
      case Close::kDestroyedAsShown: break;  // before the title (the test's own)
    }
  }

  const Row row_ = GetParam();
  XInput::Shown window_;
  // Another program, which destroys the window and keeps its connection.
  testing_support::OtherClient other_{server_.Display()};
};

TEST_P(WindowRenderers, TheGamePlaysAndClosesInOrder) {
  const std::string errors = dir_.str() + "/errors.txt";
  const std::string renderer = row_.renderer;
  GameProcess game(server_.Display(), [errors, renderer] {
    return testing_support::ExecGameProgram({}, {{"SDL_RENDER_DRIVER", renderer}}, errors);
  });
  ASSERT_TRUE(WaitForGameWindow(game, true, &window_)) << "the game window did not show";
  if (row_.close == Close::kDestroyedAsShown) {
    ASSERT_TRUE(other_.Destroy(window_.id)) << "the window was not there to destroy";
  } else {
    ASSERT_NO_FATAL_FAILURE(PlayToAStageAndClose(game));
  }
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the game did not end";
  EXPECT_EQ(game.ExitCode(), 0) << ReadAll(errors);
  const std::string report = testing_support::ReadAll("Report_Game.txt");
  const bool destroyed = row_.close != Close::kSigterm && row_.close != Close::kCloseBox;
  EXPECT_EQ(report.find(kGoneText) != std::string::npos, destroyed) << report;
  for (const std::string& said : {report, ReadAll(errors)}) EXPECT_EQ(said.find("X Error"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowRenderers, ::testing::ValuesIn(kRows), RowName);

}  // namespace
