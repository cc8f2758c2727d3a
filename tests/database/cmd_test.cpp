// Menu entries: the stored form and finding the n-th shown entry.
#include "database/cmd.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "platform/video/message_box.h"
#include "layout_bytes.h"

using namespace layout_bytes;

namespace {

// Checks the stored form of a menu entry and the lookup that turns n, counted from 0 over the
// enabled entries, into an index in the whole menu. A failed lookup returns 0, which is also the
// index of the first entry, so the result alone does not show a miss. CaptureBox therefore stands
// in for the message box and keeps its last text in g_box.
std::string g_box;
int CaptureBox(const char* text, const char*, int) {
  g_box = text;
  return plat::IDOK;
}

cVector<cCmd> Menu(std::initializer_list<int32_t> flags) {
  cVector<cCmd> menu;
  for (int32_t f : flags) {
    menu.emplace_back();
    menu.back().m_nEnable = f;
  }
  return menu;
}

TEST(Cmd, SavesFlagAndCaptionAsTheBaseBody) {
  cCmd cmd;
  cmd.m_nEnable = 1;
  cmd.m_strCaption = "はじめから";
  const unsigned char expected[] = {0xDC, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,
                                    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,
                                    0x82, 0xCD, 0x82, 0xB6, 0x82, 0xDF, 0x82, 0xA9, 0x82, 0xE7, 0x00};
  const std::string bytes(reinterpret_cast<const char*>(expected), sizeof expected);
  // Comparing with written-out bytes catches a mistake that saving and loading share, which a
  // round trip would hide.
  EXPECT_EQ(SaveToBytes(cmd), bytes);

  cCmd loaded;
  LoadFromBytes(loaded, bytes);
  EXPECT_EQ(loaded.m_nEnable, 1);
  EXPECT_EQ(loaded.m_strCaption, "はじめから");
}

TEST(Cmd, DefaultEntryIsDisabledAndEmpty) {
  cCmd cmd;
  EXPECT_EQ(cmd.m_nEnable, 0);
  EXPECT_EQ(SaveToBytes(cmd), File(988, Int32(1) + Int32(0) + Int32(1) + Int32(1)));
}

TEST(Cmd, FindsTheNthEnabledEntry) {
  const cVector<cCmd> menu = Menu({1, 0, -1, 1});  // any non-zero flag is enabled
  EXPECT_EQ(GetCmdCount(menu), 3);
  struct Case {
    // Entries 0, 2 and 3 are enabled, so n 1 skips entry 1 and gives 2. Both 3 and -1 are out of
    // range and give 0.
    int n, expected;
  } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(cCmd::GetCmdNum(c.n, menu), c.expected) << c.n;

  EXPECT_EQ(GetCmdCount(Menu({})), 0);
  EXPECT_EQ(cCmd::GetCmdNum(0, Menu({})), 0);
}

TEST(Cmd, MissingEntryShowsTheBoxOnlyWhileTheDebugLogIsOn) {
  plat::SetMessageBoxBackend(CaptureBox);
  const cVector<cCmd> menu = Menu({1, 0});
  g_box.clear();
  bDebugLog = 0;
  EXPECT_EQ(cCmd::GetCmdNum(1, menu), 0);
  EXPECT_EQ(g_box, "");
  bDebugLog = 1;
  EXPECT_EQ(cCmd::GetCmdNum(1, menu), 0);
  EXPECT_EQ(g_box, "cCmd::GetCmdNum 番号が不正です！");
  EXPECT_EQ(cCmd::GetCmdNum(0, menu), 0);  // found: no box needed, result 0 is the entry
  bDebugLog = 0;
  // The backend outlives the test, so it is taken out again.
  plat::SetMessageBoxBackend(nullptr);
}

}  // namespace
