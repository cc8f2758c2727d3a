/*
 * Builds the text for a main window that cannot be created, turning the display layer's last
 * failure into a cause in Japanese followed by that layer's own description in English.
 */
#include "app/startup/window_failure.h"

#include "platform/window/display_probe.h"

namespace {

// The cause in Japanese; "" when none is known.
std::string JapaneseCause(const plat::DisplayFailure& failure) {
  switch (failure.problem) {
    case plat::DisplayProblem::NotSet: return "X ディスプレイがありません（DISPLAY が設定されていません）。";
    case plat::DisplayProblem::Unreachable:
      return "DISPLAY=" + failure.display + " の X ディスプレイに接続できません。";
    case plat::DisplayProblem::Refused:
      return "DISPLAY=" + failure.display + " の X ディスプレイが接続を拒否しました：" + failure.detail;
    case plat::DisplayProblem::Other: return "画面を開けません：" + failure.detail;
    case plat::DisplayProblem::Nothing: break;
  }
  return "";
}

}  // namespace

std::string WindowFailureText() {
  std::string text = "ウインドウが生成出来ません！";
  const plat::DisplayFailure failure = plat::LastDisplayFailure();
  const std::string cause = JapaneseCause(failure);
  // The cause is empty for DisplayProblem::Nothing; returning here keeps blank lines and an
  // English part without a reason out of the box.
  if (cause.empty()) return text;
  return text + "\n" + cause + "\n\nThe window cannot be created: " + plat::DescribeDisplayFailure(failure);
}
