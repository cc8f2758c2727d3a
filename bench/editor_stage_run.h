// For the stage benchmarks: the program started headless into the stage "B"
// of the project in root, as the editor's test play starts it, with the
// stage scene made by the benchmark's factory; boxes and questions go to the
// error output. The folder is removed afterwards.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "graphics/err_box.h"
#include "objects/world/object_services.h"
#include "platform/audio/audio.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "stage/stage_services.h"

namespace bench_support {

inline void PrintBox(const char* text) { std::fprintf(stderr, "box: %s\n", text ? text : ""); }
inline int PrintBox3(const char* text, const char*, int) {
  PrintBox(text);
  return 1;
}
inline bool NoQuestion(plat::HWND, const char* text, const char*) {
  PrintBox(text);
  return false;
}

inline void RunEditorStage(const std::filesystem::path& root, cScene* (*makeStage)(iStageLink**)) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(root);
  SetErrorBoxHook(PrintBox);
  SetQuestionBoxHook(NoQuestion);
  SetDDMesBox(PrintBox3);
  plat::SetMessageBoxBackend(PrintBox3);
  plat::SetPresenter(std::make_shared<plat::NullPresenter>());
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  SetSceneFactory(kSceneStage, makeStage);
  const char* argv[] = {"game", "-editor", "data\\stg4\\B.stg4"};
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  AppMain(3, argv, options);
  SetSceneFactory(kSceneStage, nullptr);
  ResetProgramState();
  plat::AudioClose();
  plat::SetPresenter(nullptr);
  plat::SetMessageBoxBackend(nullptr);
  SetErrorBoxHook(nullptr);
  SetQuestionBoxHook(nullptr);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
}

}  // namespace bench_support
