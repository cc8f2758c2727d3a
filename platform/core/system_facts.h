// Facts about the machine for the start-up report, from uname, /proc and sysinfo.
// A fact with no source here comes back marked unknown.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct OsFacts {
  bool known = false;
  std::string sysname, release, version, machine;  // as uname gives them
};
OsFacts ReadOsFacts();

struct CpuFacts {
  bool known = false;
  std::string vendor;  // "vendor_id"
  std::string brand;   // "model name"
  unsigned mhz = 0;    // "cpu MHz", truncated
};
CpuFacts ReadCpuFacts();
// Reads the facts from the text of /proc/cpuinfo (the first processor's lines).
CpuFacts ParseCpuInfo(const std::string& text);

struct MemoryFacts {
  bool known = false;
  uint64_t totalPhysical = 0;
  uint64_t availablePhysical = 0;
};
MemoryFacts ReadMemoryFacts();

}  // namespace plat
