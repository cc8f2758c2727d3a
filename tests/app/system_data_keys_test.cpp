#include <gtest/gtest.h>

#include "app/ini/system_data_keys.h"

namespace {
void ExpectSameKeys(const cIniKeyTable& a, const cIniKeyTable& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].m_nKind, b[i].m_nKind) << i;
    EXPECT_EQ(a[i].m_nValue, b[i].m_nValue) << i;
    EXPECT_EQ(a[i].m_strKey, b[i].m_strKey) << i;
    EXPECT_EQ(a[i].m_strText, b[i].m_strText) << i;
  }
}
}  // namespace

// A new project's key table is the built-in one, and a project's own keys
// become the table System.ini is read with.
TEST(SystemDataKeys, ProjectKeysFillTheReaderTable) {
  cSystemData data;
  ExpectSameKeys(IniKeysOf(data), DefaultIniKeys());

  data.m_vIniKeys.At(kIniVSync).m_nValue = 0;
  data.m_vIniKeys.At(kIniFreeStage).m_strText = "data\\stg4\\x.stg4";
  UseSystemDataIniKeys(data);
  EXPECT_EQ(SystemIniKeys().At(kIniVSync).m_nValue, 0);
  EXPECT_EQ(SystemIniKeys().At(kIniFreeStage).m_strText, "data\\stg4\\x.stg4");
  SetSystemIniKeys(DefaultIniKeys());
}
