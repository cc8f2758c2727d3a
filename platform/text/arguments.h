// The program's arguments as the game keeps its text: CP932 bytes. They come
// in the encoding of the environment's locale (LC_ALL, LC_CTYPE, LANG); the C
// and POSIX locales, whose code set is plain ASCII, give UTF-8, as a terminal
// or a script writes it today. The process's own locale is left as it is.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The arguments after the program's name, read in the locale's encoding, as
// UTF-8. False when one is not valid in that encoding or holds a character
// with no CP932 form: *error (UTF-8, to be written as it is) names the
// argument by its number and its text, bytes the encoding does not know
// shown as U+FFFD.
bool ArgumentsToUtf8(int argc, const char* const* argv, std::vector<std::string>* args, std::string* error);

// An argument ArgumentsToUtf8 gave as the game's text. One that names a file
// is taken as a path a person typed (plat::TypedPathToGame): a name whose
// Shift-JIS form would read back as another character (U+301C WAVE DASH,
// which input methods type for 〜, reads back as U+FF5E) keeps its UTF-8
// bytes, as a listing keeps it, so that it finds and makes its file, and is
// shown as typed. Any other argument is its CP932 form.
std::string ArgumentToGame(const std::string& utf8, bool namesFile);

}  // namespace plat
