// FluidSynth, loaded when the first MIDI plays: the program starts without the
// library and the many it pulls in (sound servers, sample file formats, GLib),
// and a player who never hears MIDI never loads them.
#pragma once

#include <fluidsynth.h>

#include <string>

namespace plat {

// The functions of FluidSynth the synthesizer calls, typed as its header
// declares them (the declarations give the types only: nothing is linked).
struct FluidApi {
  decltype(&::fluid_set_log_function) set_log_function;
  decltype(&::fluid_audio_driver_register) audio_driver_register;
  decltype(&::new_fluid_settings) new_settings;
  decltype(&::delete_fluid_settings) delete_settings;
  decltype(&::fluid_settings_setnum) settings_setnum;
  decltype(&::fluid_settings_setstr) settings_setstr;
  decltype(&::fluid_settings_setint) settings_setint;
  decltype(&::new_fluid_synth) new_synth;
  decltype(&::delete_fluid_synth) delete_synth;
  decltype(&::fluid_synth_sfload) sfload;
  decltype(&::fluid_synth_noteoff) noteoff;
  decltype(&::fluid_synth_noteon) noteon;
  decltype(&::fluid_synth_key_pressure) key_pressure;
  decltype(&::fluid_synth_cc) cc;
  decltype(&::fluid_synth_program_change) program_change;
  decltype(&::fluid_synth_channel_pressure) channel_pressure;
  decltype(&::fluid_synth_pitch_bend) pitch_bend;
  decltype(&::fluid_synth_sysex) sysex;
  decltype(&::fluid_synth_system_reset) system_reset;
  decltype(&::fluid_synth_write_float) write_float;
};

// Loads the library once (thread-safe) and returns its functions; null, with
// the reason in why, when it or one of the functions is missing.
const FluidApi* LoadFluidSynth(std::string* why);
// The functions once LoadFluidSynth succeeded (a synthesizer exists only then).
const FluidApi& Fluid();

}  // namespace plat
