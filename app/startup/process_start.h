// What the game's process sets for the whole of its life before any other
// code of the game runs. The game's entry calls it first; so does a test that
// runs the program in a process of its own (AppMain or the headless run in a
// forked child), so that the program meets there what it meets as the game.
#pragma once

#include <string>
#include <vector>

// A write to a pipe or a connection whose reader has gone (the error output
// piped into a program that ended, the X server's connection once the server
// is gone) fails instead of ending the process (platform/core/closed_pipes.h).
void SetUpGameProcess();

// The exit code of a command line the program cannot read: an argument that
// does not convert, a headless switch it does not know or that lacks its value.
inline constexpr int kExitBadCommandLine = 2;

// The command line as the game reads it: the program's name as given, then
// the arguments in the game's encoding, CP932 (plat::ArgumentToGame): those
// that name files as typed paths, the rest as text.
class GameCommandLine {
 public:
  GameCommandLine() = default;
  GameCommandLine(const GameCommandLine&) = delete;
  GameCommandLine& operator=(const GameCommandLine&) = delete;

  int Count() const { return int(m_argv.size()); }
  const char* const* Values() const { return m_argv.data(); }

 private:
  friend bool StartGameProcess(int argc, const char* const* argv, GameCommandLine& line);
  std::vector<std::string> m_args;
  std::vector<const char*> m_argv;  // into m_args
};

// The start of every entry that runs the program (main, a test's child):
// SetUpGameProcess, then the command line taken, once, before anything reads
// it. False when an argument does not convert: the error output says which,
// and the program ends with kExitBadCommandLine.
bool StartGameProcess(int argc, const char* const* argv, GameCommandLine& line);
