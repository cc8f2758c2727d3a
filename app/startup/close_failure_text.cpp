/*
 * Builds the text for a failed close from a fixed first line and a reason chosen by the request's
 * result. Holder supplies the bracketed process id and, where wanted and known, the program file;
 * Why sets it into the sentence for that result.
 */
#include "app/startup/close_failure_text.h"

namespace {

// "（プロセスID 1234、/path/to/program）"; the program file left out when it
// could not be read, or when it is this program's own.
std::string Holder(const plat::InstanceCloseRequest& request, bool withProgram = true) {
  std::string text = "（プロセスID " + std::to_string(request.holder);
  if (withProgram && !request.program.empty()) text += "、" + request.program;
  // Closes the bracket on both paths: process 1234 with an empty program gives "（プロセスID 1234）".
  return text + "）";
}

std::string Why(const plat::InstanceCloseRequest& request) {
  using plat::CloseRequestResult;
  constexpr const char* kCloseIt = "そのプログラムを終了してから、もう一度起動して下さい。";
  switch (request.result) {
    case CloseRequestResult::kSent:
      return "実行中のプログラム" + Holder(request, false) +
             "が時間内に終了しませんでした。\n終了するのを待つか、終了させてから、もう一度起動して下さい。";
    case CloseRequestResult::kOtherProgram:
      return "このフォルダは、ほかのプログラム" + Holder(request) +
             "が使用しています。\nこのプログラムファイルから起動したゲームではないため、終了を依頼できません。\n" +
             kCloseIt;
    case CloseRequestResult::kNotListening:
      return "このフォルダを使用しているプロセス" + Holder(request) +
             "は、終了の依頼を受け付けていません。\nそのプロセスを終了してから、もう一度起動して下さい。";
    case CloseRequestResult::kNotSent:
      return "実行中のプログラム" + Holder(request, false) + "に終了の依頼を送れませんでした。\n" + kCloseIt;
    // Leaves the switch for the general text below, which names no process because the holder is
    // not known.
    case CloseRequestResult::kHolderUnknown: break;
  }
  return std::string("このフォルダを使用しているプログラムが分かりません（ほかのユーザーのプログラムなど）。\n") +
         kCloseIt;
}

}  // namespace

std::string CloseFailureText(const plat::InstanceCloseRequest& request) {
  return "プログラムの終了に失敗しました。\n" + Why(request);
}
