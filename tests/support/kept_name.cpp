/*
 * Compares listed names byte for byte, so a name that comes back in another encoding counts as not
 * found.
 */
#include "support/kept_name.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files/file.h"
#include "support/temp_dir.h"

namespace testing_support {

std::string ListedKeptName(const std::filesystem::path& folder, const std::string& name) {
  WriteAll(folder / name, "x");
  std::vector<plat::FolderEntry> entries;
  if (!plat::ListFolder(folder.string(), entries)) {
    // Not a fatal assertion, which needs a void function; the caller runs on with "".
    ADD_FAILURE() << folder << " is not listed";
    return "";
  }
  for (const plat::FolderEntry& e : entries)
    if (e.name == name) return e.name;
  ADD_FAILURE() << name << " is not kept in its bytes in the listing of " << folder;
  return "";
}

}  // namespace testing_support
