// The game started where it finds no display it can open: it tells the cause
// a person can act on in its box (on the error output, there being no
// display to show it on) and in its report, the report's display line says
// none was found, and the error output holds nothing but the box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/game_program.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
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

struct Case {
  const char* name;
  std::string display;       // DISPLAY's value ("": unset)
  std::string cause;         // the cause in English, as the box and the report give it
  std::string japanese;      // the cause's Japanese line (CP932), as the report gives it
};

void ExpectToldCause(const Case& c) {
  SCOPED_TRACE(c.name);
  const auto result = testing_support::RunGameProgram(
      {}, {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""},
           {"XAUTHORITY", "no_such_authority"}, {"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(result.exitCode, 1);
  // The box, on the error output (UTF-8), and nothing else: no complaint of
  // the libraries the window system's drivers would have tried one by one.
  const std::string english = "The window cannot be created: " + c.cause;
  EXPECT_NE(result.errors.find(english), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("\nerror"), std::string::npos) << result.errors;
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

}  // namespace
