#include "platform/audio/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {

namespace {

std::string& SoundFontSetting() {
  static std::string path;
  return path;
}

fluid_synth_t* Synth(void* p) { return static_cast<fluid_synth_t*>(p); }

std::atomic<int> g_nMade{0};

// The early making of the synthesizer. Its lock is never held while taking the
// audio lock (callers of Get may hold that one), and the preparing thread takes
// neither: its result is read only after it was joined.
struct Preparation {
  std::mutex mutex;
  std::thread thread;   // running or finished, until joined
  bool started = false;
  bool taken = false;   // Get has decided the synthesizer: no preparation any more
  MidiSynth* made = nullptr;
  std::string error;
};

// Never destroyed, like the mixer's state: Get may still run while the
// program's static objects go.
Preparation& ThePreparation() {
  static auto* preparation = new Preparation;
  return *preparation;
}

// Waits for a running preparation; true when there was one (the result is then ready).
bool JoinPreparation(Preparation& p) {
  std::lock_guard lock(p.mutex);
  if (p.thread.joinable()) p.thread.join();
  return p.started;
}

// The program must not end with the thread running: exit waits for it.
void JoinPreparationAtExit() { JoinPreparation(ThePreparation()); }

}  // namespace

void SetSoundFontPath(const std::string& path) {
  AudioLock lock(AudioMutex());
  SoundFontSetting() = path;
}

void PrepareMidiSynth() {
  std::string soundFont;
  {
    AudioLock lock(AudioMutex());
    soundFont = SoundFontSetting();
  }
  Preparation& p = ThePreparation();
  std::lock_guard lock(p.mutex);
  if (p.started || p.taken) return;
  static const bool joinAtExit = std::atexit(JoinPreparationAtExit) == 0;
  if (!joinAtExit) return;  // Get makes it then, as without preparation
  try {
    p.thread = std::thread([&p, soundFont] { p.made = MidiSynth::Create(soundFont, &p.error); });
  } catch (const std::system_error&) {
    return;  // no thread to be had: Get makes it
  }
  p.started = true;
}

bool MidiSynthPreparationPending() {
  Preparation& p = ThePreparation();
  std::lock_guard lock(p.mutex);
  return p.started && !p.taken;
}

MidiSynth* MidiSynth::Get() {
  Preparation& p = ThePreparation();
  // The wait is done before taking the audio lock, so the device goes on playing
  // meanwhile (unless the caller holds that lock itself).
  JoinPreparation(p);
  AudioLock lock(AudioMutex());
  static MidiSynth* synth = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    MidiSynth* made = nullptr;
    std::string error;
    bool prepared = false;
    {
      std::lock_guard prepLock(p.mutex);
      p.taken = true;
      // Started between the wait above and now: wait for it here.
      if (p.thread.joinable()) p.thread.join();
      prepared = p.started;
      made = p.made;
      error = p.error;
      p.made = nullptr;
    }
    if (!prepared) made = Create(SoundFontSetting(), &error);
    if (made) {
      // Lives to the end of the program, like the device it stands for.
      synth = made;
      AudioAddSource(synth);
    } else {
      SetAudioError(error);
    }
  }
  return synth;
}

int MidiSynthsMade() { return g_nMade; }

MidiSynth* MidiSynth::Create(const std::string& soundFont, std::string* error) {
  ++g_nMade;
  auto* made = new MidiSynth();
  if (made->Open(soundFont, error)) return made;
  delete made;
  return nullptr;
}

bool MidiSynth::Open(const std::string& soundFont, std::string* error) {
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
  if (!soundFont.empty()) candidates.push_back(soundFont);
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
  float peak = 0.0f;
  for (int i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(m_vLeft[i]), std::fabs(m_vRight[i])});
  m_fLastPeak = peak;
  bool audible = false;
  for (MidiSequencer* sequencer : m_vSequencers) audible = audible || sequencer->Audible();
  if (!audible) return;
  for (int i = 0; i < frames; ++i) {
    out[2 * i] += m_fGain * m_vLeft[i];
    out[2 * i + 1] += m_fGain * m_vRight[i];
  }
}

}  // namespace plat
