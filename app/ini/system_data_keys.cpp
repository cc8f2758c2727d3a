/*
 * Copies the system data's option entries, in order, into the key table used for System.ini.
 */
#include "app/ini/system_data_keys.h"

cIniKeyTable IniKeysOf(const cSystemData& data) {
  cIniKeyTable keys;
  for (const cOptionEntry& e : data.m_vIniKeys)
    keys.push_back(IniKeyEntry{e.m_nKind, e.m_nValue, e.m_strKey, e.m_strText});
  return keys;
}

void UseSystemDataIniKeys(const cSystemData& data) { SetSystemIniKeys(IniKeysOf(data)); }
