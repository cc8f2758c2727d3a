/*
 * Loads a stage for play in three steps: PrepareStageLoad settles the path and tests the end mark,
 * LoadStageThread reads the file on thLoad, and AcceptLoadedStage checks the result and fills the
 * caller's copies. The steps share g_PlayStage: its m_strPath tells the worker what to read, and
 * its m_bLoaded brings back the outcome. Both are therefore set before the thread starts, and the
 * outcome is read only after it has ended.
 */
#include "project/stage_load.h"

#include <cstdarg>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/thread.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "project/project_paths.h"
#include "project/stage_globals.h"

namespace {

// An error box; its text also goes to the report log, so that it is kept
// where no box can be shown.
void StageErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StageErrorBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  // The cut falls between characters, since Japanese messages and paths take several bytes a
  // character.
  if (text.size() >= static_cast<size_t>(kReportLineSize))
    text.resize(CutAtCharBoundary(text.c_str(), text.size(), kReportLineSize - 1));
  WriteReport(text.c_str());
  ShowErrorBox(text.c_str());
}

}  // namespace

int PumpMessagesWhileRunning(cThread& worker) {
  plat::MSG msg;
  while (worker.IsRunning()) {
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        WriteLog("msg.message == WM_QUIT");
        worker.Exit();
        return 0;
      }
      plat::TranslateMessage(&msg);
      plat::DispatchMessage(&msg);
      // While messages are queued no wait is made; once the queue is empty, the 1 ms wait below
      // keeps the loop from spinning.
      continue;
    }
    // Waits for the worker's end a little while, handling messages sent to us.
    plat::WaitForSingleObject(worker.GetHandle(), 1);
  }
  return 1;
}

int CheckStageEndMark(const std::string& path) {
  std::unique_ptr<cDataFile> file = OpenDataFile(path);
  if (!file) return 1;
  if (file->Version() < kStageEndMarkTestVersion) {
    CloseDataFile(file);
    return 1;
  }
  int32_t mark = 0;
  plat::File& raw = file->Raw();
  unsigned char bytes[4] = {};
  // A file that is too short or a failed read leaves mark at 0, which counts as damaged.
  bool read = raw.Size() >= 8 && raw.Seek(-4, plat::SeekFrom::End) && raw.Read(bytes, 4) == 4;
  if (read) {
    // Lowest byte first: 15 CD 5B 07 gives 0x075BCD15, which is 123456789. The top byte is shifted
    // unsigned, as a set high bit would not fit an int.
    mark = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
  }
  CloseDataFile(file);
  if (mark != kStageEndMark) {
    StageErrorBox("ステージファイル %s が破損しています！", ShownPath(path).c_str());
    FatalQuit();
    return 0;
  }
  return 1;
}

unsigned LoadStageThread(void*) {
  int result = g_PlayStage.LoadFile(g_PlayStage.m_strPath);
  // A failed load leaves the 0 set by PrepareStageLoad.
  if (result) g_PlayStage.m_bLoaded = 1;
  return static_cast<unsigned>(result);
}

void CopyStageSettings(cStageData& settings, cStageData& stage) {
  settings.CopyFrom(stage);
  settings.m_vBackLayers = stage.m_vBackLayers;
  settings.m_vTexts = stage.m_vTexts;
  for (int i = 0; i < kStageRangeCount; i++) settings.m_OutOfArea[i] = stage.m_OutOfArea[i];
  settings.m_vResultLines = stage.m_vResultLines;
  // SaveWith takes these lists from the stage it is called on, not from the settings copy.
  settings.m_vBlocks.clear();
  settings.m_vCharas.clear();
  settings.m_vItems.clear();
  settings.m_vBlockPalette.clear();
  settings.m_vCharaPalette.clear();
  settings.m_vItemPalette.clear();
}

int PrepareStageLoad(const std::string& name, int numbered) {
  cStageData& stage = g_PlayStage;
  stage.m_bNumbered = numbered;
  if (numbered) {
    std::string found;
    if (!FindLastNumbered(found, name, ExtTable[EXT_STAGE])) return 0;
    stage.m_strPath = found;
  } else {
    stage.m_strPath = name;
  }
  ToRelativePath(stage.m_strPath);

  if (!CheckStageEndMark(stage.m_strPath)) return 0;
  stage.m_bLoaded = 0;
  return 1;
}

int LoadStageForPlay(const std::string& name, int numbered, cStageData* settings,
                     cCharaDef* hero) {
  if (!PrepareStageLoad(name, numbered)) return 0;
  if (!thLoad.Start(LoadStageThread, nullptr)) {
    // No loader thread: nothing was read.
    StageErrorBox("ステージファイル %s の読み込みに失敗しました！", ShownPath(g_PlayStage.m_strPath).c_str());
    return 0;
  }
  // After WM_QUIT the result is not examined, so no load error is shown.
  if (!PumpMessagesWhileRunning(thLoad)) return 0;
  thLoad.Exit();
  return AcceptLoadedStage(settings, hero);
}

int AcceptLoadedStage(cStageData* settings, cCharaDef* hero) {
  cStageData& stage = g_PlayStage;
  if (!stage.m_bLoaded) {
    StageErrorBox("ステージファイル %s の読み込みに失敗しました！", ShownPath(stage.m_strPath).c_str());
    return 0;
  }
  if (!stage.HasHero()) {
    StageErrorBox("主人公が配置されていないのでプレイできません！");
    FatalQuit();
    return 0;
  }

  if (settings) CopyStageSettings(*settings, stage);
  // HasHero has passed, so the index is not -1; with several heroes placed, the first is taken.
  if (hero) *hero = stage.m_vCharas.At(stage.FindHeroIndex());
  return 1;
}
