/*
 * Loads the MIDI library at run time and forwards calls to it through a table of function
 * pointers. GgsLoad fills the table and GgsFree empties it; in between, each wrapper fetches its
 * pointer and casts it to the signature it needs. When a pointer is null, wrappers with a result
 * return kGgsMissing and the others do nothing.
 */
#include "sound/bgm/ggs_binding.h"

#include "platform/audio/library.h"

namespace {

// Looked up in this order right after loading.
enum GgsExport {
  kOpenDevice, kCloseDevice, kAddDlsW, kAddDlsA, kPlay, kStop, kPause, kRestart,
  kSetMasterTempo, kSetMasterVolume, kSetMasterPitch, kGetPlayerStatus,
  kAddListFromFileW, kAddListFromFileA, kAddListFromMemory, kDeleteListItem, kClearList,
  kEnumList, kGetSmfInformation, kGgsExportCount
};

// Must stay in the order of GgsExport, as the enum value indexes both this list and g_lpFn.
const char* const kExportNames[kGgsExportCount] = {
    "GGS4OpenDevice", "GGS4CloseDevice", "GGS4AddDlsW", "GGS4AddDlsA", "GGS4Play",
    "GGS4Stop", "GGS4Pause", "GGS4Restart", "GGS4SetMasterTempo", "GGS4SetMasterVolume",
    "GGS4SetMasterPitch", "GGS4GetPlayerStatus", "GGS4AddListFromFileW",
    "GGS4AddListFromFileA", "GGS4AddListFromMemory", "GGS4DeleteListItem",
    "GGS4ClearList", "GGS4EnumList", "GGS4GetSmfInformation"};

plat::HMODULE g_hLib = nullptr;
void* g_lpFn[kGgsExportCount] = {};

// Nothing checks the cast, so F must match the export's real parameters and result.
template <typename F>
F Fn(GgsExport which) {
  return reinterpret_cast<F>(g_lpFn[which]);
}

}  // namespace

bool GgsLoad() {
  if (g_hLib) return true;
  // The library sits beside the program; ours is built in and found by its name.
  g_hLib = plat::LoadLibrary("GuruGuruSMF4.dll");
  if (!g_hLib) return false;
  // A missing export leaves a null pointer and does not make loading fail.
  for (int i = 0; i < kGgsExportCount; ++i)
    g_lpFn[i] = plat::GetProcAddress(g_hLib, kExportNames[i]);
  return true;
}

// Loads are not counted: one call unloads the library however often GgsLoad ran. Clearing the
// table keeps later wrapper calls from jumping into unloaded code.
void GgsFree() {
  if (g_hLib) plat::FreeLibrary(g_hLib);
  g_hLib = nullptr;
  for (void*& fn : g_lpFn) fn = nullptr;
}

int Ggs_OpenDevice(int deviceId, plat::HWND window) {
  auto f = Fn<int (*)(int, plat::HWND)>(kOpenDevice);
  return f ? f(deviceId, window) : kGgsMissing;
}

void Ggs_CloseDevice() {
  if (auto f = Fn<void (*)()>(kCloseDevice)) f();
}

int Ggs_AddListFromFileA(const char* fileName, int option, int id) {
  auto f = Fn<int (*)(const char*, int, int)>(kAddListFromFileA);
  return f ? f(fileName, option, id) : kGgsMissing;
}

void Ggs_SetMasterVolume(int volume) {
  if (auto f = Fn<void (*)(int)>(kSetMasterVolume)) f(volume);
}

int Ggs_Play(int option, int id, int skipBeginning, int skipEnding, int loopTime) {
  auto f = Fn<int (*)(int, int, int, int, int)>(kPlay);
  return f ? f(option, id, skipBeginning, skipEnding, loopTime) : kGgsMissing;
}

void Ggs_Stop(int fadeOutTime) {
  if (auto f = Fn<void (*)(int)>(kStop)) f(fadeOutTime);
}

void Ggs_Pause() {
  if (auto f = Fn<void (*)()>(kPause)) f();
}
