// Files of the player's (under user_data\) that are there but refused by their
// loader: damaged (cut, flipped bytes, another kind of file), of a newer
// version, or no plain file at all (a folder, a pipe, a device); also a story
// slot that reads whole but goes on in a stage file the game lacks. One
// registry for all of them:
// - each is told once a run: a report line always, and a box too where the
//   player loses something of theirs (their settings, keys, progress,
//   rankings, a replay); the text names the file, says why, what the game
//   does instead and what the player can do; a file the player chooses
//   again (a replay to play) gets its box again, its report line staying one;
// - play goes on with the defaults (the loader keeps them);
// - no save writes over it. A save the player asks for (leaving the options
//   screen, a ranking registration, saving into a story slot, the
//   drawing-mode dialog's start) sets the old file aside next to it under
//   its name with ".damaged" (".newer" for a newer one, a number added when
//   the name is taken), and tells the name used; any other save leaves it as
//   it is. The new file is written whole first; then the old one gets its
//   second name (a hard link, or a copy written whole where the file system
//   has no hard links); then the new one takes the old one's name: a run
//   killed at any step leaves the name to the old file or the new whole
//   one. Only a folder (or, without hard links, what is no plain file or
//   cannot be read) is renamed away just before the new file takes the
//   name: a run killed in that instant leaves the name to nothing, and the
//   folder under its aside name (plat::SaveFile::CommitKeepingOld). A save
//   that fails after the set-aside gives the old file its name back; where
//   it cannot, the save's failure tells where the old file is.
#pragma once

#include <string>

// What a player file holds: how its refusal is told and whether a save the
// player asks for replaces it.
enum class PlayerFileKind : int {
  Options,       // Option.dat
  Keys,          // KeyConfig.dat
  Boot,          // Boot.dat
  Window,        // Window.dat
  ListPosition,  // Free.dat, Replay.dat
  Challenge,     // challenge\Challenge.dat
  StorySlot,     // story\StoryNN.dat
  Ranking,       // <stage>.rkg
  Replay,        // rpl4\*.rpl4_988
};

enum class PlayerFileRefusal : int {
  Damaged,   // cut, damaged, another kind of file, no version
  Newer,     // written by a newer version of the program
  NotAFile,  // a folder, a pipe, a device, or no read permission
  NoStage,   // read whole, but it goes on in a stage file the game lacks (named in the tell)
};

// Notes the file as refused by its load and tells it (once a run): the report
// line, and the box where the kind has one. Without box, the box waits until
// the player chooses the file (TellRefusedPlayerFile) or a save sets it aside:
// a list that shows the file as damaged tells the player already. stage names
// the missing stage file of a NoStage refusal.
void RefusePlayerFile(const std::string& path, PlayerFileKind kind, PlayerFileRefusal why, bool box = true,
                      const std::string& stage = {});
// Tells a refused file what is not told yet (once a run); nothing when it is not refused.
void TellRefusedPlayerFile(const std::string& path);
// The player chose the refused file (a replay to play): a choice is answered
// each time, by the box where the kind has one, though the report line stays
// once a run. Nothing when it is not refused.
void TellRefusedPlayerFileChosen(const std::string& path);
// The file's load took it (or found nothing there): it is no longer refused.
void AcceptPlayerFile(const std::string& path);
// True while the file's last load refused it.
bool IsRefusedPlayerFile(const std::string& path);

enum class PlayerSave : int {
  Automatic,  // a save the program makes by itself: skipped while the file is refused
  Asked,      // a save the player asked for: a refused file is set aside
};
enum class PlayerSaveClearance : int {
  Write,    // not refused (or gone): saved as any file
  Skip,     // refused, and the save is Automatic: nothing is written
  SetAside, // refused, and the save is Asked: the save keeps the old file
            // under one of its aside names (PlayerFileAsideName), then
            // tells PlayerFileSetAside
};
// Before a save of the file: how it may be written. A refused file is never
// written over.
PlayerSaveClearance ClearPlayerFileForSave(const std::string& path, PlayerSave how);
// The names the refused file may be set aside under, n from 1: "<path>.damaged"
// (".newer"), then "<path>.damaged2" and so on. The save takes the first free
// one; the refusal told before it names the first and says a number is added
// when that name is taken.
std::string PlayerFileAsideName(const std::string& path, int n);
// After the save of a SetAside clearance: when saved, the file is no longer
// refused and oldFileAside is the name the old one was set aside under (""
// when it was gone meanwhile). The report says it, and a box where the refusal was
// not told in one, or told in one that named another name. A save that
// failed keeps the file refused, and its refusal is told where it was not
// yet; the save's failure has told where the old file is when it could not
// get its name back (oldFileAside).
void PlayerFileSetAside(const std::string& path, bool saved, const std::string& oldFileAside);

// A new run knows no refused file and tells again.
void ForgetRefusedPlayerFiles();
