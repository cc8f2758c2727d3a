/*
 * Describes the fixed set of game surfaces in one constant table and names the groups of them that
 * are loaded together. A row's position is its identity: the same index selects the bitmap
 * descriptor, the surface, the alias target and the members of the load lists. InitSurfaceTable
 * copies the rows into descriptors, SetSurfaceTableAliases turns alias indices into pointers, and
 * LoadSurfaceEntries passes a chosen list to the surface layer.
 */
#include "graphics/surface_table.h"

#include <iterator>
#include <vector>

#include "graphics/dd_surface.h"

DDSURFACEDATA g_Surfaces[kSurfaceTableSize];
cBmpDesc g_BmpTable[kSurfaceTableSize];

namespace {

// Rows are addressed by position, so inserting or removing one shifts every later index and means
// renumbering the alias column and the lists below.
struct Row {
  const char* file;
  // Rows with a bitmap file leave width and height at 0, while the rows named "E" give an explicit
  // size. A mirror width appears only on shared rows, which may differ from their owner in that
  // and in ddMemory: row 23 shows row 4 with ddMemory 1 and mirror width 32.
  int colorKey, ddMemory, memoryType, shared, palIndexMap, optional, mirrorWidth, mirrorHeight, width, height;
  // Set on exactly the rows whose shared flag is 1. The target always has a lower index and is
  // never an alias itself, so one step reaches the owner.
  int alias;  // entry shown by a shared entry, -1 none
};

// clang-format off
const Row kRows[kSurfaceTableSize] = {
    {"bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Block.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Block.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 2},
    {"bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Character1.bmp", 1, 0, 0, 1, 0, 0, 32, 0, 0, 0, 4},
    {"bmp\\Character2.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character2.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 6},
    {"bmp\\Character3.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character3.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 8},
    {"bmp\\Character4.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character4.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 10},
    {"bmp\\Character5.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character5.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 12},
    {"bmp\\Character6.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character6.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 14},
    {"bmp\\Character7.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character7.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 16},
    {"bmp\\Character8.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Character8.bmp", 1, 0, 0, 1, 0, 1, 32, 0, 0, 0, 18},
    {"bmp\\Shot.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Shot.bmp", 1, 0, 0, 1, 0, 0, 16, 0, 0, 0, 20},
    {"bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 4},
    {"bmp\\Character1.bmp", 1, 1, 0, 1, 0, 0, 32, 0, 0, 0, 4},
    {"bmp\\Character2.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 6},
    {"bmp\\Character2.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 6},
    {"bmp\\Character3.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 8},
    {"bmp\\Character3.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 8},
    {"bmp\\Character4.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 10},
    {"bmp\\Character4.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 10},
    {"bmp\\Character5.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 12},
    {"bmp\\Character5.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 12},
    {"bmp\\Character6.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 14},
    {"bmp\\Character6.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 14},
    {"bmp\\Character7.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 16},
    {"bmp\\Character7.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 16},
    {"bmp\\Character8.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 18},
    {"bmp\\Character8.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0, 18},
    {"bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 20},
    {"bmp\\Shot.bmp", 1, 1, 0, 1, 0, 0, 16, 0, 0, 0, 20},
    {"bmp\\Item.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Item.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 40},
    {"bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Mark.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Mark.bmp", 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 43},
    {"bmp\\Loading.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Window.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\StatusWindow.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\GameMode.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1},
    {"bmp\\WorldBack.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その1.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その2.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その3.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その4.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その5.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その6.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その7.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"背景その8.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1},
    {"E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960, -1},
    {"E", 1, 1, 0, 0, 0, 0, 0, 0, 256, 960, -1},
    {"E", 1, 1, 0, 0, 0, 0, 0, 0, 640, 480, -1},
    {"E", 0, 1, 0, 0, 0, 0, 0, 0, 640, 480, -1},
    {"E", 1, 0, 0, 0, 0, 0, 0, 0, 640, 480, -1},
    {"E", 1, 1, 0, 1, 0, 0, 0, 0, 640, 480, 68},
    {"E", 1, 0, 2, 0, 0, 0, 0, 0, 1024, 1024, -1},
    {"E", 1, 1, 1, 0, 0, 0, 0, 0, 1024, 1024, -1},
};
// clang-format on

const int kStartup[] = {1, 51};
// These lists hold indices into kRows; here 48 is Title.bmp and 46 is Window.bmp.
const int kTitle[] = {48, 49, 50, 46};
// Entry 68 is the 640 x 480 surface that owns its contents; its sharer, 69, is not in this list.
const int kWorldMap[] = {55, 53, 54, 50, 46, 68};
const int kMenu[] = {50, 46};
// The same eight entries are also part of the stage list; this list allows them to be loaded by
// themselves. Their rows all have the optional flag set.
const int kBackgrounds[] = {56, 57, 58, 59, 60, 61, 62, 63};

// Built once, on the first call, and kept in a static so that the data pointer given out by
// StageSurfaceEntries stays valid. It holds 64 indices in ascending order, which puts each owner
// before its sharers. Left out are 0, 1, 45, 49, 51 and 53 to 55.
const std::vector<int>& StageList() {
  static const std::vector<int> list = [] {
    std::vector<int> v;
    for (int i = 2; i <= 44; ++i) v.push_back(i);
    for (int i : {46, 47, 48, 50, 52}) v.push_back(i);
    for (int i = 56; i <= 71; ++i) v.push_back(i);
    return v;
  }();
  return list;
}

// Taking the array by reference lets the compiler deduce its length, so the count follows when a
// list is edited.
template <size_t N>
SurfaceEntryList ListOf(const int (&a)[N]) {
  return {a, int(N)};
}

}  // namespace

// lpTable must have room for kSurfaceTableSize descriptors. The alias column is not copied here;
// it goes to the surfaces through SetSurfaceTableAliases.
void InitSurfaceTable(cBmpDesc* lpTable) {
  for (int i = 0; i < kSurfaceTableSize; ++i) {
    const Row& r = kRows[i];
    lpTable[i].Set(r.file, r.colorKey, r.ddMemory, r.memoryType, r.shared, r.palIndexMap, r.optional, r.mirrorWidth,
                   r.mirrorHeight, r.width, r.height);
  }
}

// Pointers lead into the same array, so lpSurfaces must be the whole table and must stay where it
// is: surface 5 gets the address of surface 4. Rows with -1 have their pointer cleared.
void SetSurfaceTableAliases(DDSURFACEDATA* lpSurfaces) {
  for (int i = 0; i < kSurfaceTableSize; ++i)
    lpSurfaces[i].lpAlias = kRows[i].alias >= 0 ? &lpSurfaces[kRows[i].alias] : nullptr;
}

SurfaceEntryList StartupSurfaceEntries() { return ListOf(kStartup); }
SurfaceEntryList TitleSurfaceEntries() { return ListOf(kTitle); }
SurfaceEntryList WorldMapSurfaceEntries() { return ListOf(kWorldMap); }
SurfaceEntryList MenuSurfaceEntries() { return ListOf(kMenu); }
SurfaceEntryList StageSurfaceEntries() { return {StageList().data(), int(StageList().size())}; }
SurfaceEntryList BackgroundSurfaceEntries() { return ListOf(kBackgrounds); }

// The list's numbers are table positions, so lpSurfaces has to be the start of the table, not of
// the group. The result of DDReloadSurfaces is returned unchanged.
bool LoadSurfaceEntries(DDSURFACEDATA* lpSurfaces, SurfaceEntryList list) {
  return DDReloadSurfaces(lpSurfaces, list.entries, list.count);
}
