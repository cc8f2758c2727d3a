/*
 * Runs the table set-up once and compares every entry's alias pointer with a hand-written map, so
 * a missing alias and an unwanted one both fail.
 */
#include <gtest/gtest.h>

#include <map>

#include "graphics/surface_table.h"
#include "project/global_tables.h"

namespace {

TEST(GlobalTables, SurfaceAliasesAreExactlyTheSharedEntries) {
  // Entry -> the entry whose surface it shows, written out by hand.
  const std::map<int, int> expected = {
      {3, 2},   {5, 4},   {7, 6},   {9, 8},   {11, 10}, {13, 12}, {15, 14}, {17, 16}, {19, 18}, {21, 20},
      {22, 4},  {23, 4},  {24, 6},  {25, 6},  {26, 8},  {27, 8},  {28, 10}, {29, 10}, {30, 12}, {31, 12},
      {32, 14}, {33, 14}, {34, 16}, {35, 16}, {36, 18}, {37, 18}, {38, 20}, {39, 20}, {41, 40}, {44, 43},
      {69, 68}};
  for (DDSURFACEDATA& sd : g_Surfaces) sd.lpAlias = &g_Surfaces[0];  // stale links are replaced
  InitGlobalTables();
  for (int i = 0; i < kSurfaceTableSize; ++i) {
    // An entry absent from the map must end with a null alias: entry 2 expects null, while entry 3
    // expects the address of entry 2.
    auto it = expected.find(i);
    DDSURFACEDATA* want = it == expected.end() ? nullptr : &g_Surfaces[it->second];
    EXPECT_EQ(g_Surfaces[i].lpAlias, want) << "entry " << i;
  }
  for (DDSURFACEDATA& sd : g_Surfaces) sd.lpAlias = nullptr;
}

}  // namespace
