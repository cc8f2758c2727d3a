/*
 * Turns the command line into a HeadlessRun, and key script text into events for a cKeyScript.
 * ParseHeadlessRun walks the arguments once and HeadlessFileArguments repeats that walk to mark
 * the file names; both must step over the same values, so a new switch with a value has to be
 * known to both. LoadKeyScript reads a whole file and hands it to ParseKeyScript, which passes
 * step lines on to ParseStepLine and reads the others as key events. When either of the two
 * parsers returns false, what it stored before the failure stays stored.
 */
#include "app/headless/headless_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

#include "app/input/key_script.h"
#include "platform/files/file.h"
#include "platform/input/keyboard.h"

namespace {

struct NamedKey {
  const char* name;
  int vk;
};
// Names match exactly, so "left" is no key.
constexpr NamedKey kNamedKeys[] = {
    {"LEFT", 0x25},   {"UP", 0x26},    {"RIGHT", 0x27},  {"DOWN", 0x28},  {"SPACE", 0x20},
    {"RETURN", 0x0D}, {"ENTER", 0x0D}, {"ESCAPE", 0x1B}, {"SHIFT", 0x10}, {"CONTROL", 0x11},
};

// The switches whose value names a file, and where each puts it.
struct FileSwitch {
  const char* name;
  // A pointer to member, so one row serves whichever HeadlessRun is being filled.
  std::string HeadlessRun::*value;
};
constexpr FileSwitch kFileSwitches[] = {
    {"-keys", &HeadlessRun::strKeys},     {"-stage", &HeadlessRun::strStage},   {"-replay", &HeadlessRun::strReplay},
    {"-digest", &HeadlessRun::strDigest}, {"-script", &HeadlessRun::strScript},
};
// The switches whose value is no file's name.
constexpr const char* kClockSwitch = "-clock";
constexpr const char* kFramesSwitch = "-frames";

const FileSwitch* FindFileSwitch(const std::string& arg) {
  for (const FileSwitch& s : kFileSwitches)
    if (arg == s.name) return &s;
  return nullptr;
}

// Base 0 takes decimal, 0x hex and, after a leading 0, octal: "010" is 8. The whole text must be
// used up, so "12x" fails, though out has been written by then.
bool ParseNumber(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 0);
  return end && *end == 0;
}

// True when the text shows nothing: empty, or only spaces (the full-width
// one too), tabs and line ends.
bool IsBlank(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair is tested before single bytes because its second byte alone is '@', which does
    // show. At the last byte compare sees one byte, which cannot match two.
    if (text.compare(i, 2, "\x81\x40") == 0) {
      ++i;
    } else if (!std::strchr(" \t\r\n\v\f", text[i])) {
      return false;
    }
  }
  return true;
}

// An argument as a refusal names it: a blank one in quotes, where it shows.
std::string Named(const std::string& arg) { return IsBlank(arg) ? "\"" + arg + "\"" : arg; }

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month is an index here, so it must be 1 to 12 already.
int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// 0 Sunday, by the Gregorian calendar.
int DayOfWeek(int y, int m, int d) {
  constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day ends the counted year. For
  // 2024-02-29 y becomes 2023, the sum is 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7 = 4, a
  // Thursday.
  if (m < 3) --y;
  return (y + y / 4 - y / 100 + y / 400 + kMonthOffset[m - 1] + d) % 7;
}

}  // namespace

bool ParseClock(const std::string& text, plat::SYSTEMTIME& out) {
  // Exactly "dddd-dd-ddTdd:dd:dd".
  static const char kForm[] = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != sizeof kForm - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
  }
  // The form check has proved these places to be digits, so atoi meets nothing else; it reads "08"
  // as decimal 8.
  auto field = [&](size_t at, size_t n) { return std::atoi(text.substr(at, n).c_str()); };
  const int y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
  // The month is tested before DaysInMonth indexes its table with it.
  if (y < 1601 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  // Written only once every check has passed, so a refused text leaves out as it was.
  out = plat::SYSTEMTIME{};
  out.wYear = uint16_t(y);
  out.wMonth = uint16_t(mo);
  out.wDay = uint16_t(d);
  out.wDayOfWeek = uint16_t(DayOfWeek(y, mo, d));
  out.wHour = uint16_t(h);
  out.wMinute = uint16_t(mi);
  out.wSecond = uint16_t(s);
  return true;
}

int KeyScriptCode(const std::string& name) {
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.vk;
  // F10 gives VK_F1 + 9. "F13" fails here and in the number test below, and so ends as -1; a lone
  // "F" is the letter.
  if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    long n = 0;
    if (ParseNumber(name.substr(1), n) && n >= 1 && n <= 12) return plat::VK_F1 + int(n) - 1;
  }
  // A single digit is the key of that digit, not a code: "5" gives 0x35, while "0x5" gives 5.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  long code = 0;
  if (ParseNumber(name, code) && code > 0 && code < 256) return int(code);
  return -1;
}

bool ParseHeadlessRun(int argc, const char* const* argv, HeadlessRun& run, std::string& error) {
  // A window run reads its own switches (AppMain): only a headless or
  // scripted run, known once every switch is read, refuses what it does not know.
  std::optional<std::string> unknown;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-headless") {
      run.bOn = true;
    } else if (arg == "-digest-text") {
      run.bDigestText = true;
    } else if (arg == "-no-pixels") {
      run.bNoPixels = true;
    } else if (arg == kClockSwitch) {
      if (i + 1 >= argc || !ParseClock(argv[i + 1], run.clock)) {
        error = "-clock needs a local time YYYY-MM-DDThh:mm:ss";
        return false;
      }
      run.bClock = true;
      ++i;
    } else if (arg == kFramesSwitch) {
      long n = 0;
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], n) || n < 0) {
        error = "-frames needs a number of frames";
        return false;
      }
      run.nFrames = int(n);
      ++i;
    } else {
      const FileSwitch* named = FindFileSwitch(arg);
      if (!named) {
        // Only the first unknown argument is kept, as the refusal names one.
        if (!unknown) unknown = arg;
        continue;
      }
      // A blank name is a slip (an empty variable, a stray space): it names no file.
      if (i + 1 >= argc || IsBlank(argv[i + 1])) {
        error = arg + " needs a file" + (i + 1 < argc ? ", not " + Named(argv[i + 1]) : "");
        return false;
      }
      // The next argument is taken whatever it looks like: after "-keys -stage" the key script is
      // a file called "-stage". A repeated switch overwrites the earlier value.
      run.*named->value = argv[++i];
    }
  }
  // Done after the loop so that the order of -script and -headless does not matter, and before the
  // checks below, which depend on bOn.
  if (!run.bOn && !run.strScript.empty()) run.bOn = run.bWindow = true;
  if (run.bOn && unknown) {
    error = Named(*unknown) + ": a headless or scripted run has no such switch";
    return false;
  }
  if (run.bOn && !run.strStage.empty() && !run.strReplay.empty()) {
    error = "a scripted run takes -stage or -replay, not both";
    return false;
  }
  return true;
}

std::vector<bool> HeadlessFileArguments(int argc, const char* const* argv) {
  // A negative argc would otherwise turn into a huge size.
  std::vector<bool> files(size_t(std::max(argc, 0)), false);
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string arg = argv[i];
    if (FindFileSwitch(arg)) {
      files[size_t(++i)] = true;
    } else if (arg == kClockSwitch || arg == kFramesSwitch) {
      // Skips the value, so that one spelled like a file switch does not mark the argument after
      // it.
      ++i;
    }
  }
  return files;
}

std::string WindowShotName(const std::string& file) {
  const size_t slash = file.find_last_of("\\/");
  const size_t dot = file.rfind('.');
  // The dot must lie in the last part of the path, and after a slash not be its first character:
  // "out.d/shot" becomes "out.d/shot.window.bmp".
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return hasExt ? file.substr(0, dot) + ".window" + file.substr(dot) : file + ".window.bmp";
}

bool ParseKeyScript(const std::string& text, cKeyScript& script, std::string& error, std::vector<ScriptStep>* steps) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t hash = line.find('#');
    // Cut before anything is read, so a '#' inside a step's text or file name ends it too.
    if (hash != std::string::npos) line.resize(hash);
    if (IsStepLine(line)) {
      if (!steps) {
        error = "key script line " + std::to_string(number) + ": \"" + line + "\" is a step (steps need -script)";
        return false;
      }
      steps->emplace_back();
      // The step is appended before it is parsed, so a refused line leaves a partly filled one at
      // the end of *steps.
      if (!ParseStepLine(line, number, steps->back(), error)) return false;
      continue;
    }
    std::istringstream fields(line);
    std::string frame, key, what, extra;
    // Blank and comment-only lines end here, yet still count in the line numbers.
    if (!(fields >> frame)) continue;
    long at = 0, held = 0;
    int vk = -1;
    // Needs exactly three words; the chain stops at the first failure. "30 SPACE 5" reaches Press
    // with frame 30, code 0x20 and 5 frames.
    const bool read = (fields >> key >> what) && !(fields >> extra) && ParseNumber(frame, at) && at >= 0 &&
                      (vk = KeyScriptCode(key)) > 0;
    if (read && what == "down") {
      script.Add(uint32_t(at), vk, 1);
    } else if (read && what == "up") {
      script.Add(uint32_t(at), vk, 0);
    } else if (read && ParseNumber(what, held) && held > 0) {
      script.Press(uint32_t(at), vk, uint32_t(held));
    } else {
      error = "key script line " + std::to_string(number) + ": \"" + line + "\" is not FRAME KEY down|up|N";
      return false;
    }
  }
  return true;
}

bool LoadKeyScript(const std::string& path, cKeyScript& script, std::string& error, std::vector<ScriptStep>* steps) {
  std::unique_ptr<plat::File> file = plat::OpenFile(path, plat::FileMode::Read);
  if (!file) {
    error = "the key script " + path + " cannot be read";
    return false;
  }
  std::string text(size_t(file->Size()), '\0');
  // Shrinks the text to the bytes really read, so that no filler NULs reach the parser.
  text.resize(file->Read(text.data(), text.size()));
  return ParseKeyScript(text, script, error, steps);
}
