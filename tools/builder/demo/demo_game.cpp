#include "tools/builder/demo/demo_game.h"

#include "tools/builder/ini/system_ini_writer.h"
#include "tools/builder/media/files.h"

namespace builder {

void WriteDemoGame(const std::filesystem::path& folder) {
  WriteDemoMedia(folder);
  SysIniSettings ini{};
  SetSystemIniDefaults(ini, DefaultIniKeys());
  ini.m_nDirect3D = 1;
  WriteBytes(ProjectPath(folder, "System.ini"), SystemIniText(SystemIniLines(ini)));
}

}  // namespace builder
