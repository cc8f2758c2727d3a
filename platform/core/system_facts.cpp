/*
 * Gathers start-up facts by asking the kernel through uname and sysinfo and by scanning text from
 * /proc. Each reader starts from a struct marked unknown and sets known only once a source has
 * answered. The CPU parser takes its text as an argument, so it works without the real file.
 */
#include "platform/core/system_facts.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A file that cannot be opened yields no text, so the parsers then simply find no lines.
std::string ReadText(const char* path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

OsFacts ReadOsFacts() {
  OsFacts f;
  struct utsname u;
  if (uname(&u) != 0) return f;
  f.known = true;
  f.sysname = u.sysname;
  f.release = u.release;
  f.version = u.version;
  f.machine = u.machine;
  return f;
}

CpuFacts ParseCpuInfo(const std::string& text) {
  CpuFacts f;
  std::istringstream in(text);
  std::string line;
  bool haveMhz = false;
  while (std::getline(in, line)) {
    // Blank lines before the first recognised fact are skipped; the first one after it ends the
    // scan.
    if (line.empty() && (f.known)) break;  // end of the first processor
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    if (key == "vendor_id" && f.vendor.empty()) {
      f.vendor = value;
      f.known = true;
    } else if (key == "model name" && f.brand.empty()) {
      f.brand = value;
      f.known = true;
    } else if (key == "cpu MHz" && !haveMhz) {
      // "2893.437" becomes 2893; text that is no number gives 0.
      f.mhz = static_cast<unsigned>(std::strtod(value.c_str(), nullptr));
      haveMhz = true;
      f.known = true;
    }
  }
  return f;
}

CpuFacts ReadCpuFacts() { return ParseCpuInfo(ReadText("/proc/cpuinfo")); }

MemoryFacts ReadMemoryFacts() {
  MemoryFacts f;
  struct sysinfo si;
  if (sysinfo(&si) != 0) return f;
  f.known = true;
  // sysinfo counts memory in units of mem_unit bytes; a zero unit is taken as one byte.
  uint64_t unit = si.mem_unit ? si.mem_unit : 1;
  f.totalPhysical = static_cast<uint64_t>(si.totalram) * unit;
  f.availablePhysical = (static_cast<uint64_t>(si.freeram) + si.bufferram) * unit;
  // The kernel's own estimate of what can be had without swapping, when it gives one.
  std::istringstream in(ReadText("/proc/meminfo"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // 13 is the length of "MemAvailable:". The number is in kB, so 2048 becomes 2097152 bytes.
      f.availablePhysical = std::strtoull(line.c_str() + 13, nullptr, 10) * 1024u;
      break;
    }
  }
  return f;
}

}  // namespace plat
