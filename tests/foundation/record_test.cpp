// The record base: declarations, reset, copies and assignment.
#include "foundation/record.h"

#include <gtest/gtest.h>

#include "support/record_fixtures.h"

using testing_support::cSampleChild;
using testing_support::cSampleRecord;

namespace {

// Sets every stored and unstored member to something recognisable.
void Fill(cSampleRecord& r, int seed) {
  // With seed 10 the members become 10, 11, 12, 13, 10.5, 14 and 15, so a mix-up between them
  // shows. The seed must fit int8_t to survive this cast.
  r.m_cByte = static_cast<int8_t>(seed);
  r.m_asPair[0] = static_cast<int16_t>(seed + 1);
  r.m_asPair[1] = static_cast<int16_t>(seed + 2);
  r.m_nValue = seed + 3;
  r.m_dRate = seed + 0.5;
  r.m_nAdded = seed + 4;
  r.m_nNotStored = seed + 5;
  r.m_strName = "name" + std::to_string(seed);
  r.m_strNote = "note" + std::to_string(seed);
  // assign replaces the old children, so a second Fill still leaves two. The first child keeps its
  // default value.
  r.m_vChild.assign(2, cSampleChild());
  r.m_vChild[1].m_nValue = seed + 60;
}

}  // namespace

TEST(Record, ResetZeroesDeclaredMembersOnly) {
  cSampleRecord r;
  Fill(r, 10);
  r.Reset();
  EXPECT_EQ(r.m_cByte, 0);
  EXPECT_EQ(r.m_asPair[0], 0);
  EXPECT_EQ(r.m_asPair[1], 0);
  EXPECT_EQ(r.m_nValue, 0);
  EXPECT_EQ(r.m_dRate, 0.0);
  EXPECT_EQ(r.m_nAdded, 0);
  EXPECT_EQ(r.m_strName, "");
  EXPECT_EQ(r.m_strNote, "");
  // 15 is seed 10 plus 5. This member and the child vector are in neither table, so Reset passes
  // them by.
  EXPECT_EQ(r.m_nNotStored, 15);
  EXPECT_EQ(r.m_vChild.size(), 2u);
}

TEST(Record, TablesDescribeTheRecordsOwnMembers) {
  cSampleRecord r;
  r.DeclareFor(nDataVersion);
  // Offsets count from the cRecord part of the object, so the pointer is converted to the base
  // type before it becomes a byte address.
  const char* base = reinterpret_cast<const char*>(static_cast<cRecord*>(&r));
  // Fatal on a mismatch, because the loop below indexes six entries.
  ASSERT_EQ(r.Members().Count(), 6);
  struct Block {
    const void* address;
    int count, size;
  } expected[] = {{&r.m_cByte, 1, 1}, {r.m_asPair, 2, 2}, {&r.m_nValue, 1, 4},
                  {&r.m_dRate, 1, 8}, {&r.m_nAdded, 1, 4}, {&r.m_llBig, 1, 8}};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(base + r.Members()[i].offset, expected[i].address);
    EXPECT_EQ(r.Members()[i].count, expected[i].count);
    EXPECT_EQ(r.Members()[i].elementSize, expected[i].size);
  }
  ASSERT_EQ(r.Strings().Count(), 2);
  EXPECT_EQ(base + r.Strings()[0].offset, static_cast<const void*>(&r.m_strName));
  EXPECT_EQ(base + r.Strings()[1].offset, static_cast<const void*>(&r.m_strNote));

  r.DeclareFor(900);  // before the added member; the base clears first
  // Without clearing, the six entries already there would grow to eleven.
  EXPECT_EQ(r.Members().Count(), 5);
}

TEST(Record, CopiesNeverReferToTheOriginal) {
  cSampleRecord original;
  Fill(original, 1);
  original.DeclareFor(900);  // stale tables of an old version travel with the copy

  cVector<cSampleRecord> list;
  list.push_back(original);  // copy construction
  cSampleRecord assigned;
  assigned = original;
  // Changing the original after both copies were made exposes a copy that still shares storage
  // with it.
  Fill(original, 50);
  original.Reset();

  for (cSampleRecord* copy : {&list[0], &assigned}) {
    EXPECT_EQ(copy->m_nValue, 4);
    EXPECT_EQ(copy->m_strName, "name1");
    EXPECT_EQ(copy->m_vChild[1].m_nValue, 61);
    EXPECT_EQ(copy->m_nNotStored, 6);
    // Writing through the copy's tables changes the copy alone.
    copy->Reset();
    EXPECT_EQ(copy->m_nValue, 0);
    // Six, not the five declared for 900, shows that the tables have been declared anew for the
    // current version.
    EXPECT_EQ(copy->Members().Count(), 6);
  }
  EXPECT_EQ(original.m_nNotStored, 55);
  EXPECT_EQ(original.m_strName, "");

  cSampleRecord self;
  Fill(self, 3);
  // Going through a reference gives a true self-assignment without the literal form that compilers
  // may warn about.
  cSampleRecord& alias = self;
  self = alias;
  EXPECT_EQ(self.m_strNote, "note3");
  EXPECT_EQ(self.m_nAdded, 7);
}

TEST(Record, CopyFromCopiesDeclaredMembersOnly) {
  cSampleRecord source, target;
  Fill(source, 20);
  Fill(target, 40);
  target.CopyFrom(source);
  EXPECT_EQ(target.m_cByte, 20);
  EXPECT_EQ(target.m_asPair[1], 22);
  EXPECT_EQ(target.m_dRate, 20.5);
  EXPECT_EQ(target.m_nAdded, 24);
  EXPECT_EQ(target.m_strName, "name20");
  EXPECT_EQ(target.m_strNote, "note20");
  // 45 is the target's own 40 + 5, and the child's 100 is 40 + 60. Plain assignment would have
  // brought 25 and 80 from the source.
  EXPECT_EQ(target.m_nNotStored, 45);
  EXPECT_EQ(target.m_vChild[1].m_nValue, 100);
}

TEST(Record, StripCRRemovesEveryCarriageReturn) {
  cSampleRecord r;
  r.m_strName = "a\r\nb\r";
  r.m_strNote = "plain\n";
  r.DeclareFor(nDataVersion);
  r.StripCR();
  // Only the two carriage returns go; the line feed between the letters stays.
  EXPECT_EQ(r.m_strName, "a\nb");
  EXPECT_EQ(r.m_strNote, "plain\n");
}

TEST(Record, StringArraysAreDeclaredInARow) {
  struct cTriple : cRecord {
    std::string m_astr[3];
    // One call declares all three strings, and the version is ignored because the layout is the
    // same for every version.
    void Declare(int) override { AddStrMembers(m_astr, 3); }
  } r;
  r.m_astr[0] = "x", r.m_astr[1] = "y", r.m_astr[2] = "z";
  r.Reset();
  for (const std::string& s : r.m_astr) EXPECT_EQ(s, "");
}
