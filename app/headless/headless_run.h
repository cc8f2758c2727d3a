// The game's headless run mode, chosen on the command line: no window, null
// audio, the virtual clock, keys from a script by presented-frame number, a
// stage file played in free mode, a replay file played back or the program
// started from its title as a player starts it, a script of steps
// (script_steps.h), and a digest of every frame of play.
//
//   game -headless [-keys FILE] [-script FILE] [-stage FILE | -replay FILE]
//        [-digest FILE] [-digest-text] [-frames N] [-no-pixels]
//        [-clock YYYY-MM-DDThh:mm:ss]
//
// A key script holds one event a line ('#' starts a comment):
//   FRAME KEY down | up        the key goes down or up on that frame
//   FRAME KEY N                the key is held for N frames from that frame
// FRAME counts presented frames from 1 (the stage's menus and pauses count
// too); KEY is LEFT, RIGHT, UP, DOWN, SPACE, RETURN, ESCAPE, SHIFT, CONTROL,
// F1 to F12, a letter or digit, or a virtual-key code (decimal or 0x hex).
// A -script file holds key lines and steps alike.
//
//   game -script FILE [the switches above but -headless]
//
// runs the same in a real window: the SDL presenter and the drawn dialogs,
// with the virtual clock, null audio and no joysticks, so that the run is the
// same, frame for frame, as headless. Each shot step also writes the window's
// pixels read back (the scale undone) beside its file (WindowShotName).
#pragma once

#include <string>
#include <vector>

#include "app/headless/script_steps.h"
#include "platform/core/local_time.h"

class cKeyScript;

struct HeadlessRun {
  bool bOn = false;          // -headless given, or -script
  bool bWindow = false;      // -script without -headless: in a real window
  std::string strKeys;       // the key script file
  std::string strStage;      // a stage file to play in free mode
  std::string strReplay;     // a replay file to play back
  std::string strScript;     // a script of key lines and steps
  std::string strDigest;     // where the digest goes (anywhere named, never through a link)
  bool bDigestText = false;  // the digest's fields as text, one line a frame
  int nFrames = 0;           // the run ends after this many frames (0: no limit)
  bool bNoPixels = false;    // the video layer skips its pixel work (plat::SetPixelWorkSkipped)
  bool bClock = false;       // -clock given: the local time the run reads is fixed
  plat::SYSTEMTIME clock;    // that time (its day of the week worked out)
};

// "YYYY-MM-DDThh:mm:ss" as a local date and time, the day of the week filled
// in; false for another form or a date or time that does not exist.
bool ParseClock(const std::string& text, plat::SYSTEMTIME& out);

// Reads the switches. False with the reason in error for a switch without its
// value or with a blank one (empty, or spaces only), a bad number, both -stage
// and -replay, or in a headless or scripted run an argument that is none of
// its switches, a blank one too (a window run's arguments are AppMain's).
// With neither -stage nor -replay, the program starts from its title.
bool ParseHeadlessRun(int argc, const char* const* argv, HeadlessRun& run, std::string& error);

// Which of the arguments ParseHeadlessRun would take as files' names: the
// value of each switch that takes a file (argv[0], the program's name, is
// none). Read before the arguments are the game's text (the switches' names
// are ASCII in any encoding), so that only files' names are taken as paths.
std::vector<bool> HeadlessFileArguments(int argc, const char* const* argv);

// Where a window run's shot step writes the window's pixels: the file's name
// with ".window" before its extension ("title.bmp": "title.window.bmp").
std::string WindowShotName(const std::string& file);

// The virtual-key code of a key's name in a script; -1 for none.
int KeyScriptCode(const std::string& name);

// Adds the events of a key script text, and its steps to *steps (null: a step
// line is refused); false with the line's number and reason in error for a
// line it cannot read.
bool ParseKeyScript(const std::string& text, cKeyScript& script, std::string& error,
                    std::vector<ScriptStep>* steps = nullptr);
// The same from a file; false when it cannot be read.
bool LoadKeyScript(const std::string& path, cKeyScript& script, std::string& error,
                   std::vector<ScriptStep>* steps = nullptr);
