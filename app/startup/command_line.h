// The program's command line: a start by the editor for test play is marked by
// the switch "-editor", optionally followed by the stage file to play.
#pragma once

#include <string>

inline constexpr const char* kEditorSwitch = "-editor";
inline constexpr int kMaxPathBytes = 259;

struct CommandLine {
  int bEditorStart = 0;      // started by the editor
  std::string strStageFile;  // the test-play stage file (quotes removed), or empty
};

// Where "-editor" is among the arguments (the first one); 0 when it is not.
// The argument after it, if any, is the stage file.
int EditorSwitchAt(int argc, const char* const* argv);

// Reads the arguments after the program name. A stage file longer than 259
// bytes is refused with a report line and left empty.
CommandLine ParseCommandLine(int argc, const char* const* argv);
