// UTF-8 text (from SDL text input and the dialog widgets) into the game's CP932 bytes.
#pragma once

#include <string>

namespace plat {

// False, with out untouched, when a character has no CP932 form (or the text
// is no valid UTF-8): such input is refused, never guessed.
bool Utf8ToCp932(const std::string& utf8, std::string* out);

}  // namespace plat
