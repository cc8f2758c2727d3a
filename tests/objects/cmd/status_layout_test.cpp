// The status operation's parameter layout read through the conversions of
// older data: a command stored before any of the later parameters existed
// comes up with each old setting at the place the layout names for it.
#include <gtest/gtest.h>

#include "database/flow_cmd.h"
#include "objects/cmd/status_op_layout.h"

namespace {

TEST(StatusOpLayout, AVersion700CommandLandsWhereTheLayoutSays) {
  cFlowCmd cmd;
  cmd.m_cKind = 22;
  // Stored then: destination (0..4), operator, operand kind, constant, the
  // random bounds, the operand's variable scope and number, object and item,
  // and four settings.
  cmd.m_vParam = cVector<int32_t>{1, 1, 42, 0, 0, 3, 3, 77, 5, 6, 0, 9, 0, 0, 14, 15, 16, 17};
  ConvertOldCmd(cmd, 700);
  const cVector<int32_t>& p = cmd.m_vParam;
  ASSERT_EQ(p.Count(), SOP_PARAM_COUNT);
  struct Row { int index; int32_t value; };
  const Row rows[] = {
      {SOP_DEST, 1},           {SOP_DEST_VAR_SCOPE, 1},  {SOP_DEST_VAR, 42},      {SOP_OPERATOR, 3},
      {SOP_OPERAND, 3},        {SOP_CONSTANT, 77},       {SOP_RAND_A, 5},         {SOP_RAND_B, 6},
      {SOP_OPD_VAR_SCOPE, 0},  {SOP_OPD_VAR, 9},         {SOP_OPD_FLOW_VAR, 1},   {SOP_PERCENT, 14},
      {SOP_HPSP_MODE, 15},     {SOP_SHOW_GAUGE, 16},     {SOP_SKIP_INVINCIBLE, 17}, {SOP_DEST_COORD, 0},
      {SOP_OPD_COORD, 0},      {SOP_DEST_YREF, 2},       {SOP_OPD_YREF, 0},       {SOP_REPORT, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(p.At(r.index), r.value) << r.index;
}

TEST(StatusOpLayout, OldStatusItemsAndObjectsAreRenumberedInPlace) {
  // Version 760: the system was object 2; X and Y were not yet items, so
  // item 6 (then "Z座標") becomes 8. The same on the operand side.
  cFlowCmd cmd;
  cmd.m_cKind = 22;
  cmd.m_vParam = cVector<int32_t>{0, 0, 0, 2, 1, 0, 2, 0, 0, 0, 0, 0, 1, 6, 0, 0, 0, 0};
  ConvertOldCmd(cmd, 760);
  const cVector<int32_t>& p = cmd.m_vParam;
  EXPECT_EQ(p.At(SOP_DEST_OBJECT), kStatusObjectSystem);
  EXPECT_EQ(p.At(SOP_DEST_ITEM), 1);  // a system value keeps its number
  EXPECT_EQ(p.At(SOP_OPERAND), SOP_OPD_STATUS);
  EXPECT_EQ(p.At(SOP_OPD_OBJECT), 1);
  EXPECT_EQ(p.At(SOP_OPD_ITEM), 8);
}

}  // namespace
