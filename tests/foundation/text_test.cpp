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

TEST(Text, CompareNamesOrdersLikeTheFileLists) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abc", 0},
      {"abc", "ABD", -1},             // letters without case
      {"Zeta", "alpha", 1},
      {"abc", "ABC", -1},             // a case-only tie: lower case first
      {"ABC", "abc", 1},
      {"aBc", "abC", 1},              // the first differing letter decides the tie
      {"ab", "abc", -1},              // a prefix first
      {"_x", "ax", -1},               // '_' (0x5F) by its code, below the folded letters
      {"[x", "ax", -1},               // '[' (0x5B) by its code
      {"\x95\x41", "\x95\x61", -1},  // a second byte is a code: never folded, no tie
      {"\x95\x61", "\x95\x41", 1},
      {"\x95\x5C" "a", "\x95\x5C" "A", -1},
      {"\x82\xA0", "z", 1},          // double-byte above single bytes
  };
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const Case& c : cases) EXPECT_EQ(sign(CompareNames(c.a, c.b)), c.sign) << c.a << " / " << c.b;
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
