#include "support/whole_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/boot/boot_data.h"
#include "app/headless/headless_run.h"
#include "app/scene/scene.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "graphics/err_box.h"
#include "objects/world/object_services.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"

namespace testing_support {

std::vector<std::string> g_shownBoxes;
bool g_questionAnswer = false;
int g_escapeTitleFrames = 0;

namespace {

void RecordError(const char* text) { g_shownBoxes.push_back(text ? text : ""); }
int RecordBox(const char* text, const char*, int) {
  g_shownBoxes.push_back(text ? text : "");
  return plat::IDOK;
}
int RecordDDBox(const char* text, const char*, int) { return RecordBox(text, nullptr, 0); }
bool RecordQuestion(plat::HWND, const char* text, const char*) {
  g_shownBoxes.push_back(text ? text : "");
  return g_questionAnswer;
}

class cEscapeTitle : public cScene {
 public:
  void Run() override {
    if (++g_escapeTitleFrames == 3) plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
  }
};

}  // namespace

void StartRecordingBoxes() {
  g_shownBoxes.clear();
  g_questionAnswer = false;
  bQuit = 0;
  SetErrorBoxHook(RecordError);
  SetQuestionBoxHook(RecordQuestion);
  SetDDMesBox(RecordDDBox);
  plat::SetMessageBoxBackend(RecordBox);
  plat::SetPresenter(std::make_shared<plat::NullPresenter>());
}

void StopRecordingBoxes() {
  plat::AudioClose();
  plat::SetPresenter(nullptr);
  plat::SetMessageBoxBackend(nullptr);
  SetDDMesBox(nullptr);
  SetErrorBoxHook(nullptr);
  SetQuestionBoxHook(nullptr);
}

bool BoxShown(const std::string& part) {
  for (const std::string& b : g_shownBoxes)
    if (b.find(part) != std::string::npos) return true;
  return false;
}

void WriteNoAskBootData() {
  std::filesystem::create_directories("user_data");
  cBootData boot;
  boot.m_nDrawMode = 1;
  boot.m_bNoAsk = 1;
  ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);
}

void WriteDemoPlayFolder() { WriteDemoPlayFolderWith({}); }

void WriteDemoPlayFolderWith(const builder::DemoOptions& options) {
  builder::WriteDemoGame(std::filesystem::current_path(), options);
  std::filesystem::copy("default", "data",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void TurnOffFrameRateText() {
  std::string ini = ReadAll("System.ini");
  const size_t at = ini.find("ShowFps=");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, ini.find('\n', at) - at, "ShowFps=0");
  WriteAll("System.ini", ini);
}

int RunHeadless(std::vector<const char*> args) {
  args.insert(args.begin(), "game");
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  return AppMain(static_cast<int>(args.size()), args.data(), options);
}

int RunScript(const std::string& file, bool window, int frames) {
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  HeadlessRun run;
  run.bOn = true;
  run.bWindow = window;
  run.strScript = file;
  run.nFrames = frames;
  return RunHeadlessGame(run);
}

cScene* MakeEscapeTitle(iStageLink**) { return new cEscapeTitle; }

}  // namespace testing_support
