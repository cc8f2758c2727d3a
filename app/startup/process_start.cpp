/*
 * Turns the raw command line into the one the game reads. The arguments first become UTF-8, in
 * which the switches are looked up, and then each is converted to the game's encoding as a file
 * name or as text.
 */
#include "app/startup/process_start.h"

#include "app/headless/headless_run.h"
#include "app/startup/command_line.h"
#include "platform/core/closed_pipes.h"
#include "platform/text/arguments.h"
#include "platform/text/error_line.h"

namespace {

// Which arguments name files, to either kind of run: a headless or scripted
// run's file switches' values, a window run's stage file after "-editor".
std::vector<bool> ArgumentsNamingFiles(int argc, const char* const* argv) {
  std::vector<bool> files = HeadlessFileArguments(argc, argv);
  const int editor = EditorSwitchAt(argc, argv);
  // With three arguments and the switch at 1, entry 2 is marked; a switch in the last place has no
  // value to mark.
  if (editor > 0 && editor + 1 < argc) files[size_t(editor + 1)] = true;
  return files;
}

}  // namespace

void SetUpGameProcess() { plat::IgnoreClosedPipes(); }

bool StartGameProcess(int argc, const char* const* argv, GameCommandLine& line) {
  SetUpGameProcess();
  std::vector<std::string> typed;
  std::string error;
  if (!plat::ArgumentsToUtf8(argc, argv, &typed, &error)) {
    plat::WriteErrorLineUtf8(error);
    return false;
  }
  // The program's name takes slot 0, so typed[i] is argument i + 1 here and in the file flags.
  std::vector<const char*> typedArgv = {argc > 0 ? argv[0] : "game"};
  for (const std::string& arg : typed) typedArgv.push_back(arg.c_str());
  const std::vector<bool> files = ArgumentsNamingFiles(int(typedArgv.size()), typedArgv.data());
  line.m_args.assign(1, typedArgv[0]);
  for (size_t i = 0; i < typed.size(); ++i) line.m_args.push_back(plat::ArgumentToGame(typed[i], files[i + 1]));
  // Pointers are taken only once m_args is complete, since growing it could move the strings they
  // point into.
  line.m_argv.clear();
  for (const std::string& arg : line.m_args) line.m_argv.push_back(arg.c_str());
  return true;
}
