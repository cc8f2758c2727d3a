// Outside libraries loaded at run time by file name, and their functions looked
// up by name. The libraries the program knows ("GuruGuruSMF4.dll", the MIDI file
// player, and "Vox.dll", the ogg player) are our own, built in: loading matches
// the file name (ignoring case and any folder) against them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat {

struct LibraryObject;
using HMODULE = LibraryObject*;

// Null when no library of that name exists.
HMODULE LoadLibrary(const char* fileName);
// The function's address, or null when the library has no such export.
void* GetProcAddress(HMODULE library, const char* name);
bool FreeLibrary(HMODULE library);

// For tests: replaces the exports of a library (an empty list: the library is
// missing); RestoreLibraries brings the built-in ones back.
void OverrideLibrary(const std::string& fileName,
                     std::vector<std::pair<std::string, void*>> exports);
void RestoreLibraries();

}  // namespace plat
