// Names of replay files: "user_data\rpl4\" + the local date and time + the
// stage part + "_CLEAR_" for a cleared play + ".rpl4_988", numbered " (n)"
// when taken, made absolute.
#pragma once

#include <string>

// The stage part: the stage file's name without folder and extension, or with
// the project's name mode 1 the play stage's own name; every character that
// cannot stand in a file name becomes "_", and the part is cut at a character
// boundary so that the absolute path keeps within 259 bytes with " (999)".
// Always 1; an empty stage file name gives an empty name.
int MakeReplayFileName(std::string& out, const std::string& stageFile, int cleared);

// The stage part of a name, cleaned and cut to at most maxBytes (exposed for tests).
std::string SafeReplayStagePart(const std::string& text, size_t maxBytes);

// True when the name (folder allowed) without its extension ends in "_CLEAR_"
// or in "_CLEAR_ (n)" with n from 2 to 999 as the numbering writes it.
bool IsClearedReplayName(const std::string& name);
