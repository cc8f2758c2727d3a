#include "platform/audio/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>

namespace plat {

namespace {

std::string& SoundFontSetting() {
  static std::string path;
  return path;
}

fluid_synth_t* Synth(void* p) { return static_cast<fluid_synth_t*>(p); }

}  // namespace

void SetSoundFontPath(const std::string& path) {
  AudioLock lock(AudioMutex());
  SoundFontSetting() = path;
}

MidiSynth* MidiSynth::Get() {
  AudioLock lock(AudioMutex());
  static MidiSynth* synth = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    // Lives to the end of the program, like the device it stands for.
    auto* made = new MidiSynth();
    std::string error;
    if (made->Open(&error)) {
      synth = made;
      AudioAddSource(synth);
    } else {
      SetAudioError(error);
      delete made;
    }
  }
  return synth;
}

bool MidiSynth::Open(std::string* error) {
  // FluidSynth's own messages would go to the console; we report our own.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) {
    *error = "MIDI synthesizer: FluidSynth cannot start";
    return false;
  }
  m_lpSettings = settings;
  fluid_settings_setnum(settings, "synth.sample-rate", kAudioRate);
  fluid_settings_setstr(settings, "synth.midi-bank-select", "gs");
  // Samples are read when a program needs them: start-up stays fast.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) {
    *error = "MIDI synthesizer: FluidSynth cannot start";
    return false;
  }
  m_lpSynth = synth;
  std::vector<std::string> candidates;
  if (!SoundFontSetting().empty()) candidates.push_back(SoundFontSetting());
  for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"})
    candidates.push_back(std::string("/usr/share/sounds/sf2/") + name);
  for (const std::string& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) return true;
  }
  *error = "MIDI synthesizer: no General MIDI soundfont found";
  return false;
}

MidiSynth::~MidiSynth() {
  if (m_lpSynth) delete_fluid_synth(Synth(m_lpSynth));
  if (m_lpSettings) delete_fluid_settings(static_cast<fluid_settings_t*>(m_lpSettings));
}

void MidiSynth::ShortMessage(uint32_t message) {
  AudioLock lock(AudioMutex());
  fluid_synth_t* s = Synth(m_lpSynth);
  int status = message & 0xFF, ch = status & 0x0F;
  int d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, d1); break;
    case 0x90: fluid_synth_noteon(s, ch, d1, d2); break;
    case 0xA0: fluid_synth_key_pressure(s, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(s, ch, d1 | (d2 << 7)); break;
    default: break;
  }
}

void MidiSynth::LongMessage(const uint8_t* data, int size) {
  AudioLock lock(AudioMutex());
  // FluidSynth takes the body without the framing bytes.
  if (size < 2) return;
  int begin = 1, end = size;
  if (data[end - 1] == 0xF7) --end;
  if (end <= begin) return;
  fluid_synth_sysex(Synth(m_lpSynth), reinterpret_cast<const char*>(data + begin),
                    end - begin, nullptr, nullptr, nullptr, 0);
}

void MidiSynth::Reset() {
  AudioLock lock(AudioMutex());
  fluid_synth_system_reset(Synth(m_lpSynth));
}

void MidiSynth::SetOutputGain(float gain) {
  AudioLock lock(AudioMutex());
  m_fGain = std::max(gain, 0.0f);
}

void MidiSynth::AddSequencer(MidiSequencer* sequencer) {
  AudioLock lock(AudioMutex());
  if (std::find(m_vSequencers.begin(), m_vSequencers.end(), sequencer) == m_vSequencers.end())
    m_vSequencers.push_back(sequencer);
}

void MidiSynth::RemoveSequencer(MidiSequencer* sequencer) {
  AudioLock lock(AudioMutex());
  m_vSequencers.erase(std::remove(m_vSequencers.begin(), m_vSequencers.end(), sequencer),
                      m_vSequencers.end());
}

void MidiSynth::Mix(float* out, int frames) {
  m_vLeft.resize(frames);
  m_vRight.resize(frames);
  int done = 0;
  while (done < frames) {
    int n = frames - done;
    int step = n;
    for (MidiSequencer* sequencer : m_vSequencers)
      step = std::min(step, std::clamp(sequencer->Pump(*this, n), 1, n));
    n = step;
    for (MidiSequencer* sequencer : m_vSequencers) sequencer->Advance(n);
    fluid_synth_write_float(Synth(m_lpSynth), n, m_vLeft.data(), done, 1, m_vRight.data(),
                            done, 1);
    done += n;
  }
  bool audible = false;
  for (MidiSequencer* sequencer : m_vSequencers) audible = audible || sequencer->Audible();
  if (!audible) return;
  for (int i = 0; i < frames; ++i) {
    out[2 * i] += m_fGain * m_vLeft[i];
    out[2 * i + 1] += m_fGain * m_vRight[i];
  }
}

}  // namespace plat
