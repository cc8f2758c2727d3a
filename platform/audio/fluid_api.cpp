/*
 * Finds the FluidSynth functions at run time and hands them out as one table of typed pointers.
 * LoadFluidSynth runs Load once; Load opens the library, fills g_api through Find, and sets
 * g_loaded only when the whole table is filled, otherwise leaving the reason in g_why. Fluid
 * returns the table without a check, so a caller needs a successful LoadFluidSynth first.
 */
#include "platform/audio/fluid_api.h"

#include <dlfcn.h>

#include <mutex>

namespace plat {
namespace {

// The library of the FluidSynth this program is built against, then any.
constexpr const char* kLibraryNames[] = {"libfluidsynth.so.3", "libfluidsynth.so"};

FluidApi g_api{};
const FluidApi* g_loaded = nullptr;
std::string g_why;

// F is deduced from the table field, so the address takes that field's type.
template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(::dlsym(library, name));
  // The && chain in Load stops at the first failure, so this names the first missing function.
  if (!function) g_why = std::string("MIDI synthesizer: FluidSynth has no ") + name;
  return function != nullptr;
}

void Load() {
  void* library = nullptr;
  // The first name that opens wins. RTLD_NOW makes unresolved symbols fail here rather than in a
  // later call.
  for (const char* name : kLibraryNames)
    if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  if (!library) {
    g_why = "MIDI synthesizer: FluidSynth cannot be loaded";
    // dlerror describes the last failed dlopen, so the text is about the last name tried.
    if (const char* text = ::dlerror()) g_why += std::string(": ") + text;
    return;
  }
  FluidApi& a = g_api;
  // The library stays loaded to the end of the program, as the synthesizer does.
  const bool all = Find(library, "fluid_set_log_function", a.set_log_function) &&
                   Find(library, "fluid_audio_driver_register", a.audio_driver_register) &&
                   Find(library, "new_fluid_settings", a.new_settings) &&
                   Find(library, "delete_fluid_settings", a.delete_settings) &&
                   Find(library, "fluid_settings_setnum", a.settings_setnum) &&
                   Find(library, "fluid_settings_setstr", a.settings_setstr) &&
                   Find(library, "fluid_settings_setint", a.settings_setint) &&
                   Find(library, "new_fluid_synth", a.new_synth) &&
                   Find(library, "delete_fluid_synth", a.delete_synth) &&
                   Find(library, "fluid_synth_sfload", a.sfload) &&
                   Find(library, "fluid_synth_noteoff", a.noteoff) &&
                   Find(library, "fluid_synth_noteon", a.noteon) &&
                   Find(library, "fluid_synth_key_pressure", a.key_pressure) &&
                   Find(library, "fluid_synth_cc", a.cc) &&
                   Find(library, "fluid_synth_program_change", a.program_change) &&
                   Find(library, "fluid_synth_channel_pressure", a.channel_pressure) &&
                   Find(library, "fluid_synth_pitch_bend", a.pitch_bend) &&
                   Find(library, "fluid_synth_sysex", a.sysex) &&
                   Find(library, "fluid_synth_system_reset", a.system_reset) &&
                   Find(library, "fluid_synth_write_float", a.write_float);
  if (all) g_loaded = &g_api;
}

}  // namespace

const FluidApi* LoadFluidSynth(std::string* why) {
  static std::once_flag once;
  // Callers that arrive during Load wait for it, so the globals are read below without a lock. A
  // failure is kept, not retried.
  std::call_once(once, Load);
  if (!g_loaded && why) *why = g_why;
  return g_loaded;
}

const FluidApi& Fluid() { return g_api; }

}  // namespace plat
