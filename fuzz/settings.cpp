// The program's own settings files and its command line.
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/ini/system_ini.h"
#include "app/input/key_config.h"
#include "app/startup/command_line.h"
#include "fuzz/fuzz_target.h"

void FuzzKeyConfig(const uint8_t* data, size_t size) {
  WriteFuzzFile("KeyConfig.dat", data, size);
  KeyConfig config;
  DefaultKeyConfig(config);
  LoadKeyConfig("KeyConfig.dat", config, 4);
}

void FuzzSystemIni(const uint8_t* data, size_t size) {
  WriteFuzzFile("System.ini", data, size);
  SysIniSettings settings;
  SetSystemIniDefaults(settings, SystemIniKeys());
  ReadSystemIni("System.ini", settings, SystemIniKeys());
}

// The arguments are the input's NUL-separated parts.
void FuzzCommandLine(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1, "game");
  std::string current;
  for (size_t i = 0; i < size; i++) {
    if (data[i] == 0) {
      parts.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  parts.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& p : parts) argv.push_back(p.c_str());
  argv.push_back(nullptr);
  ParseCommandLine(static_cast<int>(parts.size()), argv.data());
  // Which of them name files, as the start takes them.
  if (HeadlessFileArguments(static_cast<int>(parts.size()), argv.data()).size() != parts.size()) __builtin_trap();
}
