/*
 * Answers library loading and function lookup from a table of functions built into the program
 * instead of opening DLL files. The registry maps a normalised file name to its exports under a
 * mutex; LoadLibrary copies an entry into a new handle, and GetProcAddress searches that copy.
 * Overriding or restoring the table therefore affects later loads, not handles already open.
 */
#include "platform/audio/library.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/audio/ggs.h"
#include "platform/audio/vox.h"

namespace plat {

struct LibraryObject {
  std::string name;
  std::vector<std::pair<std::string, void*>> exports;
};

namespace {

using Exports = std::vector<std::pair<std::string, void*>>;

// The signature is lost here, so a caller must cast the address back to the function's own type.
template <typename F>
void* Fn(F* f) {
  return reinterpret_cast<void*>(f);
}

std::map<std::string, Exports> BuiltIn() {
  return {
      {"guruguruSMF4.dll",
       {{"GGS4OpenDevice", Fn(GGS4OpenDevice)},
        {"GGS4CloseDevice", Fn(GGS4CloseDevice)},
        {"GGS4Play", Fn(GGS4Play)},
        {"GGS4Stop", Fn(GGS4Stop)},
        {"GGS4Pause", Fn(GGS4Pause)},
        {"GGS4Restart", Fn(GGS4Restart)},
        {"GGS4SetMasterVolume", Fn(GGS4SetMasterVolume)},
        {"GGS4AddListFromFileA", Fn(GGS4AddListFromFileA)},
        {"GGS4DeleteListItem", Fn(GGS4DeleteListItem)},
        {"GGS4ClearList", Fn(GGS4ClearList)}}},
      {"vox.dll", {{"CreateVox", Fn(CreateVox)}}},
  };
}

// Drops the folder and lowers the case, so "C:\Game\Vox.DLL" becomes "vox.dll".
std::string Key(std::string name) {
  size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, Exports> libraries;
  Registry() { RestoreLocked(); }
  // The caller holds mutex, except for the constructor, whose object no other thread can reach
  // yet.
  void RestoreLocked() {
    libraries.clear();
    for (auto& [name, exports] : BuiltIn()) libraries[Key(name)] = exports;
  }
};

Registry& Libraries() {
  static Registry registry;
  return registry;
}

}  // namespace

HMODULE LoadLibrary(const char* fileName) {
  Registry& r = Libraries();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.libraries.find(Key(fileName ? fileName : ""));
  if (it == r.libraries.end() || it->second.empty()) return nullptr;
  // The caller owns the handle until FreeLibrary deletes it.
  return new LibraryObject{it->first, it->second};
}

void* GetProcAddress(HMODULE library, const char* name) {
  if (!library || !name) return nullptr;
  for (auto& [exportName, address] : library->exports)
    if (exportName == name) return address;
  return nullptr;
}

bool FreeLibrary(HMODULE library) {
  if (!library) return false;
  // Built-in addresses already fetched stay valid, being functions of the program itself.
  delete library;
  return true;
}

void OverrideLibrary(const std::string& fileName, Exports exports) {
  Registry& r = Libraries();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.libraries[Key(fileName)] = std::move(exports);
}

void RestoreLibraries() {
  Registry& r = Libraries();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.RestoreLocked();
}

}  // namespace plat
