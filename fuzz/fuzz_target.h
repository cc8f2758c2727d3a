// Fuzz targets: each hands arbitrary bytes to one of the program's loaders
// through its real entry point. The same table serves the libFuzzer programs
// (one per target, fuzz/main.cpp) and the test program that runs every kept
// input of every target (tests/fuzz/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzTarget {
  const char* name;
  // Runs one input. Must never crash, hang or grow without bound; the
  // sanitizers, libFuzzer's -timeout and -rss_limit_mb and the kept inputs'
  // test watch that.
  void (*run)(const uint8_t* data, size_t size);
  // Called once per process before the first input (may be null).
  void (*init)();
};

// Every target, ended by an entry with a null name.
const FuzzTarget* FuzzTargets();
// The target of the name; null when there is none.
const FuzzTarget* FindFuzzTarget(const std::string& name);

// Makes a fresh folder of this process (removed at exit) the current one, once.
// Targets whose loader only takes a path write their input into it.
void EnterFuzzScratchFolder();
// Writes the bytes to the file (relative to the current folder, '/' separated,
// folders created on the way).
void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size);
// The state a damaged file may leave behind that the next input must not see:
// the quit flag and a pending close request.
void ResetFuzzState();

// The stage_load target's input through LoadStageForPlay itself, the load
// on the loader thread (the target runs that procedure on its own thread).
void RunStageLoadOnLoaderThread(const uint8_t* data, size_t size);

// The first byte that makes the records target read its input as the file
// kind of the name ("SystemData", "Anime"...); -1 for an unknown name.
int RecordFileKind(const std::string& name);
// True when the bytes are a file of that kind read whole without damage
// (the seed writer keeps only such files).
bool RecordFileReadsWhole(int kind, const std::string& bytes);
