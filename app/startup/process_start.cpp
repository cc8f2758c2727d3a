#include "app/startup/process_start.h"

#include "platform/core/closed_pipes.h"
#include "platform/text/arguments.h"
#include "platform/text/error_line.h"

void SetUpGameProcess() { plat::IgnoreClosedPipes(); }

bool StartGameProcess(int argc, const char* const* argv, GameCommandLine& line) {
  SetUpGameProcess();
  std::vector<std::string> args;
  std::string error;
  if (!plat::ArgumentsToCp932(argc, argv, &args, &error)) {
    plat::WriteErrorLineUtf8(error);
    return false;
  }
  line.m_args.assign(1, argc > 0 ? argv[0] : "game");
  line.m_args.insert(line.m_args.end(), args.begin(), args.end());
  line.m_argv.clear();
  for (const std::string& arg : line.m_args) line.m_argv.push_back(arg.c_str());
  return true;
}
