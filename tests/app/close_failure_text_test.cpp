// The second copy's box for the holders the whole-program tests cannot make:
// one this process cannot look into, and one whose program file cannot be read.
#include <gtest/gtest.h>

#include "app/startup/close_failure_text.h"

namespace {

TEST(CloseFailureText, SaysWhatCouldNotBeRead) {
  plat::InstanceCloseRequest unknown;
  EXPECT_EQ(CloseFailureText(unknown),
            "プログラムの終了に失敗しました。\n"
            "このフォルダを使用しているプログラムが分かりません（ほかのユーザーのプログラムなど）。\n"
            "そのプログラムを終了してから、もう一度起動して下さい。");
  const plat::InstanceCloseRequest unreadable{plat::CloseRequestResult::kOtherProgram, 4321, ""};
  EXPECT_EQ(CloseFailureText(unreadable),
            "プログラムの終了に失敗しました。\n"
            "このフォルダは、ほかのプログラム（プロセスID 4321）が使用しています。\n"
            "このプログラムファイルから起動したゲームではないため、終了を依頼できません。\n"
            "そのプログラムを終了してから、もう一度起動して下さい。");
}

}  // namespace
