// The game program killed (SIGKILL) the moment a refused player file gets its
// set-aside name: the file's own name is never missing afterwards, it holds
// the refused file or the new one written whole. Each round places a damaged
// Option.dat, leaves the options screen (a save the player asks for) and kills
// the game as soon as "Option.dat.damaged" appears in the folder. The rounds
// run on this file system, and again with link() refused as on a file system
// without hard links (the file system shim preloaded, which also stops the
// game right after the set-aside for the kill).
//
// The rounds are 5 here; SET_ASIDE_KILLS=N runs N (scripts/set_aside_kills.sh
// runs a long sweep and prints the figures).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/file_system_shim.h"
#include "app/options_script.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kOptionsAndOutScript;
using testing_support::ReadAll;
using testing_support::WriteAll;

const char kOption[] = "user_data/Option.dat";
const std::string kDamaged = "\xDC\x03";  // no whole version
const std::string kVersion = std::string("\xDC\x03\x00\x00", 4);

// Watches a folder for a name beginning with the prefix to appear.
class NameWatch {
 public:
  NameWatch(const char* folder, std::string prefix) : m_prefix(std::move(prefix)) {
    m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_fd >= 0) ::inotify_add_watch(m_fd, folder, IN_CREATE | IN_MOVED_TO);
  }
  ~NameWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Ok() const { return m_fd >= 0; }
  // Waits up to the milliseconds; true when such a name appeared.
  bool Appeared(int ms) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    alignas(inotify_event) char buf[4096];
    const ssize_t n = ::read(m_fd, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && std::string(e->name).rfind(m_prefix, 0) == 0) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    return false;
  }

 private:
  int m_fd = -1;
  std::string m_prefix;
};

int Rounds() {
  const char* asked = std::getenv("SET_ASIDE_KILLS");
  const int n = asked ? std::atoi(asked) : 0;
  return n > 0 ? n : 5;
}

// Runs the rounds with the environment given to the game.
void KillRounds(const std::vector<std::pair<std::string, std::string>>& environment) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  WriteAll("script.txt", kOptionsAndOutScript);
  fs::create_directories("user_data");
  const int rounds = Rounds();
  int kills = 0, missing = 0, other = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& entry : fs::directory_iterator("user_data"))
      if (entry.path().filename().string().rfind("Option.dat", 0) == 0) fs::remove_all(entry.path());
    WriteAll(kOption, kDamaged);
    NameWatch watch("user_data", "Option.dat.damaged");
    ASSERT_TRUE(watch.Ok());
    testing_support::GameProgram game({"-headless", "-script", "script.txt"}, "errors.txt", environment);
    const std::time_t deadline = std::time(nullptr) + 120;
    bool seen = false;
    while (!seen && game.Running() && std::time(nullptr) < deadline) seen = watch.Appeared(100);
    ASSERT_TRUE(seen) << "round " << round << ": no set-aside appeared\n" << game.Wait(5).errors;
    ::kill(game.Pid(), SIGKILL);
    ++kills;
    game.Wait(60);
    if (!fs::exists(fs::symlink_status(kOption))) {
      ++missing;
      continue;
    }
    const std::string held = ReadAll(kOption);
    if (held != kDamaged && held.compare(0, 4, kVersion) != 0) ++other;
  }
  std::printf("set-aside kills: %d, %s missing: %d, neither the refused nor a new file: %d\n", kills, kOption, missing,
              other);
  EXPECT_EQ(kills, rounds);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(other, 0);
}

TEST(SetAsideKill, ARunKilledRightAfterTheSetAsideLeavesTheFilesNameWhole) { KillRounds({}); }

// Without hard links the refused file is copied to its aside name (whole and
// on disk before it takes the name), not renamed away. The game stops itself
// right after the set-aside name is given, so each kill lands at that step.
TEST(SetAsideKill, WithoutHardLinksARunKilledRightAfterTheSetAsideLeavesTheFilesNameWhole) {
  KillRounds(testing_support::FileSystemShim(
      {{"FILE_SHIM_NO_LINKS", "1"}, {"FILE_SHIM_STOP_AFTER", "Option.dat.damaged"}}));
}

}  // namespace
