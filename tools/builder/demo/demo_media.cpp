/*
 * Builds the demo's bitmaps, blend tables and sounds in memory as pairs of name and bytes, and
 * writes each to the path ProjectPath makes from the folder and name.
 */
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/media/blend_tables.h"
#include "tools/builder/media/files.h"
#include "tools/builder/media/sounds.h"

namespace builder {

void WriteDemoMedia(const std::filesystem::path& folder) {
  for (const NamedFile& f : DemoBitmaps()) WriteBytes(ProjectPath(folder, f.name), f.bytes);
  for (const NamedFile& f : DemoBlendTables()) WriteBytes(ProjectPath(folder, f.name), f.bytes);
  for (const NamedFile& f : DemoSounds()) WriteBytes(ProjectPath(folder, f.name), f.bytes);
}

}  // namespace builder
