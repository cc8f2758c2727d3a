// The game's headless run mode, chosen on the command line: no window, null
// audio, the virtual clock, keys from a script by presented-frame number, a
// stage file played in free mode or a replay file played back, and a digest
// of every frame of play.
//
//   game -headless [-keys FILE] (-stage FILE | -replay FILE) [-digest FILE]
//        [-digest-text] [-frames N]
//
// A key script holds one event a line ('#' starts a comment):
//   FRAME KEY down | up        the key goes down or up on that frame
//   FRAME KEY N                the key is held for N frames from that frame
// FRAME counts presented frames from 1 (the stage's menus and pauses count
// too); KEY is LEFT, RIGHT, UP, DOWN, SPACE, RETURN, ESCAPE, SHIFT, CONTROL,
// F1 to F12, a letter or digit, or a virtual-key code (decimal or 0x hex).
#pragma once

#include <string>

class cKeyScript;

struct HeadlessRun {
  bool bOn = false;          // -headless given
  std::string strKeys;       // the key script file
  std::string strStage;      // a stage file to play in free mode
  std::string strReplay;     // a replay file to play back
  std::string strDigest;     // where the digest goes (inside the project folder)
  bool bDigestText = false;  // the digest's fields as text, one line a frame
  int nFrames = 0;           // the run ends after this many frames (0: no limit)
};

// Reads the switches. False with the reason in error for a switch without its
// value, a bad number, or -headless with neither or both of -stage and -replay.
bool ParseHeadlessRun(int argc, const char* const* argv, HeadlessRun& run, std::string& error);

// Adds the events of a key script text; false with the line's number and
// reason in error for a line it cannot read.
bool ParseKeyScript(const std::string& text, cKeyScript& script, std::string& error);
// The same from a file; false when it cannot be read.
bool LoadKeyScript(const std::string& path, cKeyScript& script, std::string& error);
