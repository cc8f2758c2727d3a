#include "platform/window/shell_open.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "platform/core/closed_pipes.h"
#include "platform/files/file.h"

extern char** environ;

namespace plat {

bool OpenFolderInFileManager(const std::string& folderCp932, FileManagerFailed whenFailed) {
  std::string native = ToNativePath(folderCp932.empty() ? std::string(".") : folderCp932);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12, optimised: a false overlap inside std::string
  if (native.empty()) native = ".";
#pragma GCC diagnostic pop
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), native.data(), nullptr};
  // The program gets SIGPIPE as this one was given it (the signals this one
  // catches go back to their default action by themselves).
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t defaults;
  sigemptyset(&defaults);
  if (ClosedPipesIgnoredByThisProgram()) sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return false;
  std::thread([pid, whenFailed = std::move(whenFailed)] {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !whenFailed) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) whenFailed(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) whenFailed(-1);
  }).detach();
  return true;
}

}  // namespace plat
