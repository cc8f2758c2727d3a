// The System.ini key table as the project's system data gives it.
#pragma once

#include "app/ini/system_ini.h"
#include "project/system_data.h"

// The keys of the system data in their order (kind, default value, name, default text).
cIniKeyTable IniKeysOf(const cSystemData& data);
// Makes them the table System.ini is read with (start-up, once System.dat is loaded).
void UseSystemDataIniKeys(const cSystemData& data);
