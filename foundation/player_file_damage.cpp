#include "foundation/player_file_damage.h"

#include <mutex>
#include <set>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/record_file.h"

namespace {

std::mutex g_toldLock;
std::set<std::string> g_told;

// True the first time in a run that the file is told of.
bool FirstTellOf(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_toldLock);
  return g_told.insert(path).second;
}

void TellDamaged(const std::string& path) {
  WriteReportErrF("%s が壊れています。\nこのファイルを削除してから起動し直して下さい。", ShownPath(path).c_str());
}

}  // namespace

void TellDamagedPlayerFile(const std::string& path) {
  if (FirstTellOf(path)) TellDamaged(path);
}

void TellRefusedPlayerFile(const std::string& path) {
  if (!FirstTellOf(path)) return;
  if (bNewerFile)
    ShowLoadFailure(path);
  else
    TellDamaged(path);
  WriteReportF("%s の読み込みに失敗しました。このファイルは上書きしません。", ShownPath(path).c_str());
}

void ForgetToldPlayerFiles() {
  std::lock_guard<std::mutex> guard(g_toldLock);
  g_told.clear();
}
