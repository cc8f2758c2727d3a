// Files of the player's (under user_data\) that are there but cannot be read:
// each is told once a run, in a box naming it and a report line, and kept as
// it is for the player to remove (nothing saves over it).
#pragma once

#include <string>

// A damaged file: the box names it, to be removed.
void TellDamagedPlayerFile(const std::string& path);
// A file its load refused: damaged, no record file at all, or of a newer
// version (bNewerFile set by its OpenDataFile, told as ShowLoadFailure tells
// it); the report also says the file is kept.
void TellRefusedPlayerFile(const std::string& path);
// A new run tells again.
void ForgetToldPlayerFiles();
