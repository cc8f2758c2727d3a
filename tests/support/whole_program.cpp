/*
 * Runs the whole game inside a test process and prepares the files it reads. A test usually
 * brackets its run with StartRecordingBoxes and StopRecordingBoxes, which route errors, messages
 * and questions into g_shownBoxes, where BoxShown looks for them. The writers work on relative
 * paths, so the test must already be in its own folder. The demo's files come from a copy kept
 * between processes where there is one, and System.ini is then edited in place.
 */
#include "support/whole_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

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
// The answer is No unless the test sets g_questionAnswer, which it must do after
// StartRecordingBoxes, since that resets it.
bool RecordQuestion(plat::HWND, const char* text, const char*) {
  g_shownBoxes.push_back(text ? text : "");
  return g_questionAnswer;
}

// A title scene that posts one Escape key press to the main window on its third frame. The count
// is global and StartRecordingBoxes leaves it alone, so a second run in the same process gets the
// key only if the test sets the count back to 0.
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
  // A quit left over from an earlier run in this process would otherwise still be set.
  bQuit = 0;
  SetErrorBoxHook(RecordError);
  SetQuestionBoxHook(RecordQuestion);
  SetDDMesBox(RecordDDBox);
  plat::SetMessageBoxBackend(RecordBox);
  plat::SetPresenter(std::make_shared<plat::NullPresenter>());
}

// Closes the audio, which RunHeadless may have opened, and takes out every hook, the presenter
// included. The recorded texts stay readable until the next start.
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

// Writes eight 32-bit values, 32 bytes in all, lowest byte first whatever the machine: 988 (0x3DC)
// becomes DC 03 00 00.
void WriteWindowDat(int x, int y, int width, int height, int maximised) {
  std::string bytes;
  for (int32_t v : {988, 5, x, y, width, height, maximised, 0})
    bytes += std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  std::filesystem::create_directories("user_data");
  WriteAll("user_data/Window.dat", bytes);
}

void WriteDemoPlayFolder() { WriteDemoPlayFolderWith({}); }

namespace {

// The demo as written by this build of the test program with the options,
// kept in the build's folder: writing it (its pictures and music made anew)
// takes a sanitized build over a second of a processor, copying it a few
// milliseconds, and a test program runs once for each test. Written whole
// under a name of its own and then renamed into place, so that tests started
// side by side never copy a half-written one. Empty when it cannot be kept.
std::filesystem::path KeptDemo(const builder::DemoOptions& options) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto built = fs::last_write_time(program, error).time_since_epoch().count();
  const auto size = fs::file_size(program, error);
  if (error) return {};
  // The name carries the program, its build time and size, and the option values, so a rebuilt
  // program or other options get another copy. An option that changes the demo has to be part of
  // it, or two different demos would share one folder.
  const std::string name = program.filename().string() + "-";
  const fs::path kept = fs::path(GAME_TEST_DEMO_CACHE) /
                        (name + std::to_string(built) + "-" + std::to_string(size) + "-lives" +
                         std::to_string(options.storyLives) + (options.carryLives ? "-carried" : "-anew") +
                         "-bonus" + std::to_string(options.bonusLifeScore));
  if (fs::is_directory(kept, error)) return kept;
  fs::create_directories(GAME_TEST_DEMO_CACHE, error);
  // The copies of this program's earlier builds go.
  for (const auto& entry : fs::directory_iterator(GAME_TEST_DEMO_CACHE, error)) {
    const std::string other = entry.path().filename().string();
    // Only names of this program with another build time match; copies made by this build with
    // other options stay.
    if (other.rfind(name, 0) == 0 && other.rfind(name + std::to_string(built) + "-", 0) != 0)
      fs::remove_all(entry.path(), error);
  }
  // The process id keeps writers running at the same time apart; a leftover under the same id is
  // cleared first.
  const fs::path part = kept.string() + ".part" + std::to_string(::getpid());
  fs::remove_all(part, error);
  builder::WriteDemoGame(part, options);
  // Renaming onto a folder that already has files fails, which leaves the first finished copy in
  // place. The check below then accepts that copy as well as our own.
  fs::rename(part, kept, error);
  if (error) fs::remove_all(part, error);  // another test's came first
  return fs::is_directory(kept, error) ? kept : fs::path();
}

}  // namespace

void WriteDemoPlayFolderWith(const builder::DemoOptions& options) {
  const auto replace = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
  const std::filesystem::path kept = KeptDemo(options);
  if (kept.empty())
    builder::WriteDemoGame(std::filesystem::current_path(), options);
  else
    std::filesystem::copy(kept, std::filesystem::current_path(), replace);
  // Has to follow the demo's files, as default is one of the folders they bring.
  std::filesystem::copy("default", "data", replace);
}

void TurnOffFrameRateText() {
  // SetSystemIniValues would add a missing name without complaint; this makes sure there is a line
  // to change.
  ASSERT_NE(ReadAll("System.ini").find("\nShowFps="), std::string::npos);
  SetSystemIniValues({{"ShowFps", "0"}});
}

// Replaces the line of each name, removes it when the value is empty, and adds a name not found
// just before the Exit line. The file is written once at the end, so a failed assertion leaves it
// unchanged.
void SetSystemIniValues(const std::vector<std::pair<std::string, std::string>>& values) {
  // The added line feed lets a name on the first line match too, while "\nShowFps=" still cannot
  // match inside a longer name. It is cut off again on writing.
  std::string ini = "\n" + ReadAll("System.ini");
  for (const auto& [name, value] : values) {
    const std::string line = value.empty() ? std::string() : name + "=" + value + "\n";
    const size_t at = ini.find("\n" + name + "=");
    if (at != std::string::npos) {
      const size_t end = ini.find('\n', at + 1);
      // The range starts after the preceding line feed and takes in the line's own, so an empty
      // replacement leaves no blank line.
      ini.replace(at + 1, end == std::string::npos ? std::string::npos : end + 1 - (at + 1), line);
      continue;
    }
    const size_t exit = ini.find("\nExit\n");
    ASSERT_NE(exit, std::string::npos) << "System.ini has no Exit line";
    ini.insert(exit + 1, line);
  }
  WriteAll("System.ini", ini.substr(1));
}

int RunHeadless(std::vector<const char*> args) {
  args.insert(args.begin(), "game");
  // Audio that the test opened itself is kept; otherwise the null back end is opened.
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  return AppMain(static_cast<int>(args.size()), args.data(), options);
}

// The services of the objects, the stage and the front end are installed before the game starts,
// as this way in does not go through AppMain.
int RunWithServices(const HeadlessRun& run) {
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  return RunHeadlessGame(run);
}

// Runs a script file for the given number of frames. Unlike RunHeadless it opens no audio.
int RunScript(const std::string& file, bool window, int frames) {
  HeadlessRun run;
  run.bOn = true;
  run.bWindow = window;
  run.strScript = file;
  run.nFrames = frames;
  return RunWithServices(run);
}

// The stage link is ignored; the caller receives a new scene that nothing here deletes.
cScene* MakeEscapeTitle(iStageLink**) { return new cEscapeTitle; }

}  // namespace testing_support
