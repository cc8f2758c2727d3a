// Writing "System.ini": NAME=VALUE lines with line feeds, ended by the "Exit" line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/ini/system_ini.h"

namespace builder {

using IniLine = std::pair<std::string, std::string>;
using IniLines = std::vector<IniLine>;

// The text of the lines, then "Exit" and a line feed. A value the reader would
// cut short (a blank, TAB, '/', line feed, carriage return or NUL in it) or a
// name holding '=' or a line feed throws std::invalid_argument.
std::string SystemIniText(const IniLines& lines);

// Every key of the table with the settings' value (the eleven display keys),
// then the replay keys that are given.
IniLines SystemIniLines(const SysIniSettings& settings, const cIniKeyTable& keys = DefaultIniKeys());

}  // namespace builder
