// The game started where it finds no display it can open: it tells the cause
// a person can act on in its box (on the error output, there being no
// display to show it on) and in its report, the report's display line says
// none was found, and the error output holds the box and nothing else. What
// another thread writes to the error output meanwhile (fontconfig's complaint
// about its configuration, from the thread that reads it while the display is
// asked) reaches the error output and leaves the cause as it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "support/game_program.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

using testing_support::ReadAll;

// An authority file holding one cookie: a server started with it refuses a
// client that shows none. (Family local, the address and display number
// unused by the server, the cookie's name and its 16 bytes.)
void WriteAuthorityFile(const std::string& file) {
  std::string bytes;
  auto field = [&bytes](const std::string& text) {
    bytes += char(text.size() >> 8);
    bytes += char(text.size() & 0xFF);
    bytes += text;
  };
  bytes += std::string("\x01\x00", 2);
  field("test");
  field("0");
  field("MIT-MAGIC-COOKIE-1");
  field("0123456789abcdef");
  testing_support::WriteAll(file, bytes);
}

// A display number nothing serves: no socket of that number.
std::string UnservedDisplay() {
  for (int n = 4093; n > 3000; --n) {
    struct stat st;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (::stat(socket.c_str(), &st) != 0 && ::stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0)
      return ":" + std::to_string(n);
  }
  return "";
}

// An X server of the test's own, at a display number nothing else serves (below
// those UnservedDisplay gives), that refuses every client with its reason;
// each answer waits until beforeAnswer returns. Ended with the object.
class RefusingServer {
 public:
  RefusingServer(const std::string& reason, std::function<void()> beforeAnswer)
      : m_reason(reason), m_before(std::move(beforeAnswer)) {
    std::error_code ignored;
    std::filesystem::create_directories("/tmp/.X11-unix", ignored);
    for (int n = 3999; n > 3900 && m_display.empty(); --n) {
      struct stat st;
      if (::stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) == 0) continue;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
      path.copy(address.sun_path, sizeof address.sun_path - 1);
      if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) {
        m_socket = fd;
        m_path = path;
        m_display = ":" + std::to_string(n);
      } else if (fd >= 0) {
        ::close(fd);
      }
    }
    if (m_socket >= 0) m_thread = std::thread([this] { Serve(); });
  }
  ~RefusingServer() { Stop(); }
  const std::string& Display() const { return m_display; }

 private:
  void Serve() {
    for (int client; (client = ::accept(m_socket, nullptr, nullptr)) >= 0; ::close(client)) {
      char request[512];
      if (::read(client, request, sizeof request) < 12) continue;
      if (m_before) m_before();
      // The answer "failed" in the client's byte order (its first byte, 'l' or
      // 'B'): status 0, the reason's length, protocol 11.0, the reason's
      // length in 4-byte units, the reason padded to them.
      const bool little = request[0] == 'l';
      auto u16 = [little](unsigned v) {
        return little ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
      };
      const std::string padded = m_reason + std::string((4 - m_reason.size() % 4) % 4, '\0');
      const std::string answer = std::string{'\0', char(m_reason.size())} + u16(11) + u16(0) +
                                 u16(unsigned(padded.size() / 4)) + padded;
      if (::write(client, answer.data(), answer.size()) != ssize_t(answer.size())) continue;
    }
  }
  void Stop() {
    if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  std::string m_path, m_display, m_reason;
  std::function<void()> m_before;
  int m_socket = -1;
  std::thread m_thread;
};

struct Case {
  const char* name;
  std::string display;       // DISPLAY's value ("": unset)
  std::string cause;         // the cause in English, as the box and the report give it
  std::string japanese;      // the cause's Japanese line (CP932), as the report gives it
  std::string fontConfig;    // FONTCONFIG_FILE's value ("": the system's)
};

// The error output's lines that fontconfig wrote, taken off its front.
std::string TakeFontconfigLines(std::string& errors) {
  std::string taken;
  while (errors.rfind("Fontconfig ", 0) == 0) {
    const size_t end = errors.find('\n');
    taken += errors.substr(0, end + 1);
    errors.erase(0, end == std::string::npos ? std::string::npos : end + 1);
  }
  return taken;
}

void ExpectToldCause(const Case& c) {
  SCOPED_TRACE(c.name);
  testing_support::GameProgram game(
      {}, "errors.txt",
      {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""},
       {"XAUTHORITY", "no_such_authority"}, {"SDL_AUDIODRIVER", "dummy"}, {"FONTCONFIG_FILE", c.fontConfig}});
  auto result = game.Wait();
  EXPECT_EQ(result.exitCode, 1);
  // The box, on the error output (UTF-8), line for line, and nothing else: no
  // complaint of the libraries the window system's drivers would have tried
  // one by one. Fontconfig's lines, when its configuration is broken, come too.
  const std::string english = "The window cannot be created: " + c.cause;
  const std::string fontconfig = TakeFontconfigLines(result.errors);
  EXPECT_EQ(!fontconfig.empty(), !c.fontConfig.empty()) << fontconfig;
  EXPECT_EQ(
      result.errors,
      testing_support::AsErrorOutput("エラー: ウインドウが生成出来ません！\n" + c.japanese + "\n\n") + english + "\n");
  // The report (CP932, CR LF): the display line, then the box's text.
  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_NE(report.find("Display : none (" + c.cause + ")\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("Display : ("), std::string::npos) << report;
  EXPECT_NE(report.find("ウインドウが生成出来ません！\r\n" + c.japanese + "\r\n\r\n" + english + "\r\n"),
            std::string::npos)
      << report;
}

TEST(StartWithoutDisplay, TellsTheCauseInTheBoxAndTheReport) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();

  ExpectToldCause({"DISPLAY unset", "", "no X display: DISPLAY is not set",
                   "X ディスプレイがありません（DISPLAY が設定されていません）。"});
  const std::string unserved = UnservedDisplay();
  ASSERT_FALSE(unserved.empty());
  ExpectToldCause({"nothing at DISPLAY", unserved, "no X display answers at DISPLAY=" + unserved,
                   "DISPLAY=" + unserved + " の X ディスプレイに接続できません。"});

  WriteAuthorityFile(dir.str() + "/authority");
  testing_support::OwnXServer server(640, 480, dir.str() + "/authority");
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  const std::string reason = "Authorization required, but no authorization protocol specified";
  ExpectToldCause({"a server that refuses", server.Display(),
                   "the X display DISPLAY=" + server.Display() + " refused the connection: " + reason,
                   "DISPLAY=" + server.Display() + " の X ディスプレイが接続を拒否しました：" + reason});
}

// Fontconfig reads its configuration on a thread of its own while the display
// is asked. Here its configuration is a pipe, so the test decides when it
// comes: while the refusing server holds its answer, the configuration comes
// broken and fontconfig complains on the error output; the server answers
// once the complaint is there (or after ten seconds).
TEST(StartWithoutDisplay, AnotherThreadsErrorLinesReachTheErrorOutputAndLeaveTheCause) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  const std::string config = dir.str() + "/fonts.conf";
  ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
  const std::string reason = "no clients today";
  bool configGiven = false, held = false;
  RefusingServer server(reason, [&] {
    if (std::exchange(held, true)) return;  // the first client's answer only
    const std::time_t end = std::time(nullptr) + 10;
    for (; !configGiven && std::time(nullptr) < end; ::usleep(10000)) {
      const int fd = ::open(config.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until fontconfig reads
      if (fd < 0) continue;
      configGiven = ::write(fd, "<fontconfig><broken", 19) == 19;
      ::close(fd);
    }
    while (ReadAll("errors.txt").find("Fontconfig") == std::string::npos && std::time(nullptr) < end)
      ::usleep(10000);
  });
  const std::string display = server.Display();
  ASSERT_FALSE(display.empty()) << "no display number free for the test's server";
  ExpectToldCause({"fontconfig complains meanwhile", display,
                   "the X display DISPLAY=" + display + " refused the connection: " + reason,
                   "DISPLAY=" + display + " の X ディスプレイが接続を拒否しました：" + reason, config});
  EXPECT_TRUE(configGiven) << "fontconfig never read its configuration";
}

}  // namespace
