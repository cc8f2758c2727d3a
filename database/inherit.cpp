/*
 * Stores inheritance flags as a count and raw bytes; the stored count, not the number of groups,
 * sets the loaded size.
 */
#include "database/inherit.h"

#include "foundation/record_file.h"

void LoadInheritFlags(cDataFile& file, cVector<uint8_t>& flags) {
  const int32_t n = file.ReadCount();
  if (n <= 0) return;
  flags.resize(n);
  file.Read(flags.data(), flags.size());
}

void SaveInheritFlags(cDataFile& file, const cVector<uint8_t>& flags) {
  file.WriteInt32(static_cast<int32_t>(flags.size()));
  if (!flags.empty()) file.Write(flags.data(), flags.size());
}
