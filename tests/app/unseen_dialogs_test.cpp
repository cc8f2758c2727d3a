// The game started where nobody can see its dialogs (SDL's dummy video
// driver, named on purpose, and no display): each question and box is
// answered at once as a closing program answers it (a question by No, a box
// by OK, the drawing-mode dialog by its Cancel, a scripted run's dialog that
// no step acts on by its Cancel), the error output and the report say which
// was answered how, and the run ends as the answers say instead of waiting
// for ever for nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

// The same text on the error output (UTF-8) and in the report (CP932).
struct Told {
  std::string utf8;
  std::string cp932;
};

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Case {
  const char* name;
  void (*prepare)();
  std::vector<std::string> args;
  int exitCode;
  std::vector<Told> told;
  bool hasData;  // data\ there after the run
};

constexpr const char* kWhy = " (not shown: SDL's video driver \"dummy\" shows no window; ";

// A walk into the first stage's sign, F1 held in its message (the replay save
// is offered, and no step acts on it), then the message answered.
constexpr const char* kScript = R"(
wait scene stage
wait state 2
hold RIGHT
wait message
press F1
wait frames 30
release RIGHT
press Z
wait frames 20
)";

TEST(UnseenDialogs, AreAnsweredAtOnceAndTold) {
  const Case cases[] = {
      {"a first start: the data\\ question, then the box that data\\ was not made",
       [] { builder::WriteDemoGame(fs::current_path()); },
       {},
       1,
       {{Utf8(u8"デフォルトデータ作成の確認: データが存在しません！デフォルトデータを作成しますか？") + kWhy +
             Utf8(u8"answered \"いいえ\")"),
         std::string("デフォルトデータ作成の確認: データが存在しません！デフォルトデータを作成しますか？") + kWhy +
             "answered \"いいえ\")"},
        {Utf8(u8"エラー: 「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。") + kWhy +
             "answered \"OK\")",
         std::string("エラー: 「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。") + kWhy +
             "answered \"OK\")"}},
       false},
      {"data\\ made, the drawing mode not chosen",
       testing_support::WriteDemoPlayFolder,
       {},
       1,
       {{Utf8(u8"Demo Quest: 描画モード 詳細な設定は環境設定ファイル「System.ini」で行って下さい。") + kWhy +
             Utf8(u8"answered \"ゲーム中止\")"),
         std::string("Demo Quest: 描画モード 詳細な設定は環境設定ファイル「System.ini」で行って下さい。") + kWhy +
             "answered \"ゲーム中止\")"}},
       true},
      {"a scripted run in a window: the replay save offered in a message",
       [] {
         testing_support::WriteDemoPlayFolder();
         testing_support::WriteAll("script.txt", kScript);
       },
       {"-script", "script.txt", "-stage", "data\\stg4\\Stage1.stg4"},
       0,
       {{Utf8(u8"今回のプレイを保存: 今回のプレイを保存しますか？") + kWhy + Utf8(u8"answered \"キャンセル\")"),
         std::string("今回のプレイを保存: 今回のプレイを保存しますか？") + kWhy + "answered \"キャンセル\")"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.ChangeInto();
    c.prepare();
    const auto result = testing_support::RunGameProgram(
        c.args, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
        60);
    EXPECT_EQ(result.exitCode, c.exitCode) << "-1: it waited for nobody until it was killed\n" << result.errors;
    const std::string report = ReadAll("Report_Game.txt");
    for (const Told& t : c.told) {
      EXPECT_NE(result.errors.find(t.utf8 + "\n"), std::string::npos) << t.utf8 << "\n" << result.errors;
      EXPECT_NE(report.find("\r\n" + t.cp932 + "\r\n"), std::string::npos) << report;
    }
    // Nothing was made or saved on the player's behalf.
    EXPECT_EQ(fs::exists("data"), c.hasData);
    EXPECT_FALSE(fs::exists("user_data/Boot.dat"));
    EXPECT_FALSE(fs::exists("user_data/rpl4") && !fs::is_empty("user_data/rpl4"));
  }
}

}  // namespace
