#include "foundation/text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

TEST(Text, FormatAndAppend) {
  std::string s = "old";
  FormatString(s, "%s=%d", "a", 7);
  EXPECT_EQ(s, "a=7");
  AppendFormatString(s, "/%03d", 5);
  EXPECT_EQ(s, "a=7/005");
}

TEST(Text, FormatCutsAt5119BytesOnACharacterBoundary) {
  std::string big(5200, 'x');
  std::string s;
  FormatString(s, "%s", big.c_str());
  EXPECT_EQ(s.size(), 5119u);

  // 5,118 single bytes then a double-byte pair: the pair would straddle the limit.
  std::string text(5118, 'a');
  text += "\x95\x5C";
  FormatString(s, "%s", text.c_str());
  EXPECT_EQ(s.size(), 5118u);
}

TEST(Text, ShiftJisCases) {
  struct Case {
    const char* text;
    int chars;
  } cases[] = {
      {"abc", 3},
      {"", 0},
      {"\x82\xA0\x82\xA2\n" "a", 3},  // two double-byte characters, a line feed, a letter
      {"\x95\x5C", 1},                 // 表: the trail byte is 0x5C
      {"a\r\nb", 3},                    // carriage returns count
      {"ab\x95", 3},                    // a lone lead byte at the end counts as a byte
  };
  for (const auto& c : cases) EXPECT_EQ(StrCountChars(c.text), c.chars) << c.text;

  const char hyo[] = "\x95\x5C";
  EXPECT_EQ(IsDoubleByte(hyo), 1);
  EXPECT_EQ(IsDoubleByte(hyo + 1), 0);
  // A cut never leaves half a pair, whatever the second byte is.
  EXPECT_EQ(CutAtCharBoundary("a\x95\x5C" "b", 4, 2), 1u);
  EXPECT_EQ(CutAtCharBoundary("a\x95\x5C" "b", 4, 3), 3u);
}

TEST(Text, CutAtNul) {
  std::string s("ab\0cd", 5);
  EXPECT_EQ(StrCutAtNul(s), 2);
  EXPECT_EQ(s, "ab");
}

TEST(Text, RandRangeBounds) {
  plat::srand(7);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    int a = GetRandRange(5, 3);
    int b = GetRandRange(3, 5);
    ASSERT_GE(a, 3);
    ASSERT_LE(a, 5);
    ASSERT_GE(b, 3);
    ASSERT_LE(b, 5);
    seen.insert(a);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(GetRandRange(7, 7), 7);

  // Spans of 2^31 and more: no overflow, and never above low + 32767.
  for (int i = 0; i < 100; ++i) {
    int v = GetRandRange(INT32_MIN, INT32_MAX);
    ASSERT_LE(static_cast<int64_t>(v), static_cast<int64_t>(INT32_MIN) + 32767);
    int w = GetRandRange(INT32_MAX, -1);
    ASSERT_GE(w, -1);
    ASSERT_LE(w, 32766);
  }
}

TEST(Text, RandRangeUsesTheGenerator) {
  plat::srand(1);
  EXPECT_EQ(GetRandRange(0, 99), 41);
  EXPECT_EQ(GetRandRange(100, 0), 18467 % 101);
}
