/*
 * Checks that a bad index into cVector or cList is reported and survived: At writes an error line,
 * sets bQuit and asks for the window to be closed, yet still hands back a usable element. The
 * fixture opens a new report in a temporary folder and counts the close requests through a hook.
 * bQuit and the hook outlive a test, so TearDown resets both.
 */
#include "foundation/containers.h"

#include <gtest/gtest.h>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "support/temp_dir.h"

using testing_support::ReadAll;
using testing_support::TempDir;

namespace {

int g_closeRequests = 0;
bool CountClose(plat::HWND) {
  ++g_closeRequests;
  return true;
}

class Containers : public ::testing::Test {
 protected:
  void SetUp() override {
    report_ = (dir_.path() / "Report_Game.txt").string();
    ASSERT_EQ(OpenReport(report_.c_str()), 1);
    bQuit = 0;
    g_closeRequests = 0;
    SetCloseRequestHook(CountClose);
  }
  void TearDown() override {
    SetCloseRequestHook(nullptr);
    bQuit = 0;
  }
  TempDir dir_;
  std::string report_;
};

}  // namespace

TEST_F(Containers, VectorBadIndexesReportAndReturnElementZero) {
  cVector<int32_t> v{10, 20, 30};
  EXPECT_EQ(v.At(1), 20);
  EXPECT_EQ(bQuit, 0);
  EXPECT_EQ(v.At(3), 10);
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(g_closeRequests, 1);
  cVector<int32_t> five(5);
  five.At(-1);
  // bQuit is already 1 here, and a second bad index still asks again.
  EXPECT_EQ(g_closeRequests, 2);
  // A line gives the index, then the element count and the element size in bytes: index 3 of 3
  // elements of 4 bytes.
  EXPECT_EQ(ReadAll(report_), "err V[3] ( 3 , 4 )\r\nerr V[-1] ( 5 , 4 )\r\n");
}

TEST_F(Containers, EmptyVectorHandsOutAFreshDefault) {
  cVector<int32_t> empty;
  empty.At(0) = 99;
  EXPECT_EQ(empty.At(0), 0);  // nothing an earlier caller wrote leaks through
  EXPECT_EQ(ReadAll(report_), "err V[0] ( 0 , 4 )\r\nerr V[0] ( 0 , 4 )\r\n");
}

TEST_F(Containers, ListIndexesAndFallback) {
  int a = 1, b = 2;
  cList<int*> list{&a, &b};
  EXPECT_EQ(list.At(0), &a);
  EXPECT_EQ(list.At(1), &b);
  int*& bad = list.At(2);
  EXPECT_EQ(bad, nullptr);
  bad = &a;
  EXPECT_EQ(list.At(5), nullptr);  // reset before it is handed out again
  std::string expected = "err L[2] ( 2 , " + std::to_string(sizeof(int*)) + " )\r\n" +
                         "err L[5] ( 2 , " + std::to_string(sizeof(int*)) + " )\r\n";
  EXPECT_EQ(ReadAll(report_), expected);
  EXPECT_EQ(g_closeRequests, 2);
}

TEST_F(Containers, CloseBeforeTheWindowExistsIsRemembered) {
  SetCloseRequestHook(nullptr);
  // Drops a request left by an earlier test, so the one taken below can only come from At(2).
  TakePendingCloseRequest();
  cVector<int8_t> v(2);
  v.At(2);
  EXPECT_TRUE(TakePendingCloseRequest());
  EXPECT_FALSE(TakePendingCloseRequest());
}

TEST_F(Containers, FillHelpers) {
  cVector<int32_t> ints(4);
  FillIntVector(ints, -3);
  EXPECT_EQ(ints, (cVector<int32_t>{-3, -3, -3, -3}));
  cVector<int8_t> chars(2);
  FillCharVector(chars, 5);
  EXPECT_EQ(chars, (cVector<int8_t>{5, 5}));
  EXPECT_EQ(bQuit, 0);
}
