// A name the file layer keeps in its UTF-8 bytes (a name with a character
// that has no exact Shift-JIS form), as the game meets it in a listing.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Writes a file of the name (UTF-8) in the folder (made when missing) and
// lists the folder: the listing's name for it, the game text that holds the
// name kept in its bytes. The test fails (and "" comes back) when the listing
// gives no entry with the name's own bytes.
std::string ListedKeptName(const std::filesystem::path& folder, const std::string& name);

}  // namespace testing_support
