// The steps of a headless run's script, beside its key lines: waits for a
// condition within a frame limit, keys, answers to the open dialog, frames
// written as BMP files and the digest started and stopped.
//
//   wait scene KIND [LIMIT]     the scene is current and has faded in; KIND is
//                               title, map, mapmenu, challenge, free, replays,
//                               stage, options or its number
//   wait state N [LIMIT]        the live stage is in state N (2: play)
//   wait dialog ID|any [LIMIT]  a dialog of that resource id is open
//   wait message [LIMIT]        a stage message opened since the last key step
//                               waits for the decide key
//   wait ranking [LIMIT]        the stage's ranking list is open
//   wait frames N               N presented frames pass
//   press KEY [N]               the key is held N frames (2), then let go
//   hold KEY | release KEY      the key goes down (and stays) or up
//   type ID TEXT                TEXT (the rest of the line) typed into edit ID
//                               of the open dialog
//   click ID                    a click on control ID of the open dialog
//                               (1: OK, 2: Cancel)
//   close                       the open dialog's close box
//   shot FILE                   the last presented frame written as a BMP file
//   digest FILE | digest stop   the digest starts into FILE, or stops
//   end                         the program closes in order
//
// LIMIT counts presented frames from the step's start (600 when left out);
// the dialog steps wait for a dialog within the same limit. A key step waits
// until the previous key step's key was let go.
#pragma once

#include <string>
#include <vector>

enum class eStepKind {
  WaitScene,
  WaitState,
  WaitDialog,
  WaitMessage,
  WaitRanking,
  WaitFrames,
  Press,
  Hold,
  Release,
  Type,
  Click,
  Close,
  Shot,
  DigestStart,
  DigestStop,
  End
};

struct ScriptStep {
  eStepKind kind = eStepKind::End;
  int nLine = 0;       // the line of the script
  int nValue = 0;      // scene kind, state, dialog id (-1 any), frames, key code or control id
  int nFrames = 0;     // the limit of a wait or dialog step; the frames a press holds
  std::string text;    // typed text, or a file
  std::string source;  // the line as written (comment cut)
};

inline constexpr int kDefaultStepLimit = 600;

// True when the line is a step (its first word is not a number); then it is
// read into step, or false is answered through error.
bool IsStepLine(const std::string& line);
bool ParseStepLine(const std::string& line, int number, ScriptStep& step, std::string& error);
// Names a step for a report: "line 7 (wait scene map)".
std::string StepName(const ScriptStep& step);
