#include "platform/audio/midi_synth.h"

#include "platform/audio/fluid_api.h"


#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {

namespace {

struct SoundFontSearch {
  std::string path;
  bool usualPlaces = true;
};

SoundFontSearch& Search() {
  static SoundFontSearch search;
  return search;
}

fluid_synth_t* Synth(void* p) { return static_cast<fluid_synth_t*>(p); }

// At most this many messages are kept while the soundfont is read (a reset
// drops those before it); more are dropped.
constexpr size_t kMaxPending = 4096;

std::atomic<int> g_nLoads{0};

// The reading of the soundfont. Its thread writes settings, synth and error,
// then sets done; the renders read them only after done, joining the thread
// first. The thread takes no lock; its starter holds the mutex only to start
// or join it.
struct Loader {
  std::mutex mutex;
  std::thread thread;  // running or finished, until joined
  bool started = false;
  std::atomic<bool> done{false};
  void* settings = nullptr;
  void* synth = nullptr;
  std::string error;
};

// Never destroyed, like the mixer's state: a render may still run while the
// program's static objects go.
Loader& TheLoader() {
  static auto* loader = new Loader;
  return *loader;
}

// The program must not end with the thread running: exit waits for it.
void JoinLoaderAtExit() {
  Loader& l = TheLoader();
  std::lock_guard lock(l.mutex);
  if (l.thread.joinable()) l.thread.join();
}

// FluidSynth (loaded here, at the first MIDI) with the soundfont read, the
// samples of the programs the channels start on included.
void ReadSoundFont(const std::string& path, Loader& l) {
  const FluidApi* api = LoadFluidSynth(&l.error);
  if (!api) {
    l.done.store(true, std::memory_order_release);
    return;
  }
  const FluidApi& f = *api;
  // FluidSynth's own messages would go to the console; we report our own.
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    f.set_log_function(level, nullptr, nullptr);
  // None of FluidSynth's own audio drivers: it renders into our mixer. Their
  // settings would otherwise ask SDL for its devices from this thread.
  static const char* const kNoDrivers[] = {nullptr};
  f.audio_driver_register(const_cast<const char**>(kNoDrivers));
  fluid_settings_t* settings = f.new_settings();
  fluid_synth_t* synth = nullptr;
  if (settings) {
    f.settings_setnum(settings, "synth.sample-rate", kAudioRate);
    f.settings_setstr(settings, "synth.midi-bank-select", "gs");
    // Samples are read when a program needs them, not the whole soundfont.
    f.settings_setint(settings, "synth.dynamic-sample-loading", 1);
    f.settings_setint(settings, "synth.threadsafe-api", 0);
    synth = f.new_synth(settings);
  }
  if (!synth) {
    l.error = "MIDI synthesizer: FluidSynth cannot start";
  } else if (f.sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
    l.error = "MIDI synthesizer: the soundfont cannot be read: " + path;
    f.delete_synth(synth);
    synth = nullptr;
  }
  if (!synth && settings) {
    f.delete_settings(settings);
    settings = nullptr;
  }
  l.settings = settings;
  l.synth = synth;
  l.done.store(true, std::memory_order_release);
}

// A plain file that starts as a soundfont does: a RIFF form of type sfbk.
bool LooksLikeSoundFont(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream file(path, std::ios::binary);
  char head[12];
  if (!file.read(head, sizeof head)) return false;
  return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

// The first soundfont of the search that looks like one; empty when none does.
std::string FindSoundFont(const SoundFontSearch& search) {
  std::vector<std::string> candidates;
  if (!search.path.empty()) candidates.push_back(search.path);
  if (search.usualPlaces) {
    // The player's or the packager's choice comes before the distribution's files.
    if (const char* chosen = std::getenv("GAME_SOUNDFONT"); chosen && *chosen) candidates.push_back(chosen);
    for (const char* name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"})
      candidates.push_back(std::string("/usr/share/sounds/sf2/") + name);
  }
  for (const std::string& path : candidates)
    if (LooksLikeSoundFont(path)) return path;
  return {};
}

void SendShort(fluid_synth_t* s, uint32_t message) {
  int status = message & 0xFF, ch = status & 0x0F;
  int d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
  switch (status & 0xF0) {
    case 0x80: Fluid().noteoff(s, ch, d1); break;
    case 0x90: Fluid().noteon(s, ch, d1, d2); break;
    case 0xA0: Fluid().key_pressure(s, ch, d1, d2); break;
    case 0xB0: Fluid().cc(s, ch, d1, d2); break;
    case 0xC0: Fluid().program_change(s, ch, d1); break;
    case 0xD0: Fluid().channel_pressure(s, ch, d1); break;
    case 0xE0: Fluid().pitch_bend(s, ch, d1 | (d2 << 7)); break;
    default: break;
  }
}

// FluidSynth takes the body of a system-exclusive message without its framing bytes.
void SendSysex(fluid_synth_t* s, const uint8_t* data, int size) {
  if (size < 2) return;
  int begin = 1, end = size;
  if (data[end - 1] == 0xF7) --end;
  if (end <= begin) return;
  Fluid().sysex(s, reinterpret_cast<const char*>(data + begin), end - begin, nullptr,
                    nullptr, nullptr, 0);
}

}  // namespace

void SetSoundFontPath(const std::string& path, bool usualPlaces) {
  AudioLock lock(AudioMutex());
  Search() = SoundFontSearch{path, usualPlaces};
}

int MidiSoundFontLoads() { return g_nLoads; }

MidiSynth* MidiSynth::Get() {
  AudioLock lock(AudioMutex());
  static MidiSynth* synth = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string soundFont = FindSoundFont(Search());
    if (soundFont.empty()) {
      SetAudioError("MIDI synthesizer: no General MIDI soundfont found");
    } else {
      // Lives to the end of the program, like the device it stands for.
      synth = new MidiSynth(std::move(soundFont));
      AudioAddSource(synth);
    }
  }
  return synth;
}

bool MidiSynth::Ready() const {
  AudioLock lock(AudioMutex());
  return m_bReady;
}

void MidiSynth::StartLoading() {
  Loader& l = TheLoader();
  std::lock_guard lock(l.mutex);
  if (l.started) return;
  l.started = true;
  ++g_nLoads;
  static const bool joinAtExit = std::atexit(JoinLoaderAtExit) == 0;
  if (joinAtExit) {
    try {
      l.thread = std::thread([&l, path = m_strSoundFont] { ReadSoundFont(path, l); });
      return;
    } catch (const std::system_error&) {
    }
  }
  ReadSoundFont(m_strSoundFont, l);  // no thread to be had: read here
}

bool MidiSynth::TakeLoaded() {
  if (m_bReady) return true;
  StartLoading();
  Loader& l = TheLoader();
  // A real device's render never waits; the null back end's renders are asked for.
  if (!l.done.load(std::memory_order_acquire) && AudioIsRealDevice()) return false;
  {
    std::lock_guard lock(l.mutex);
    if (l.thread.joinable()) l.thread.join();
  }
  m_lpSettings = l.settings;
  m_lpSynth = l.synth;
  l.settings = l.synth = nullptr;
  if (!m_lpSynth) SetAudioError(l.error);
  m_bReady = true;
  for (const Pending& pending : m_vPending) Send(pending);
  m_vPending.clear();
  m_vPending.shrink_to_fit();
  return true;
}

void MidiSynth::Keep(Pending pending) {
  const bool reset = pending.message == 0 && pending.sysex.empty();
  if (reset) m_vPending.clear();  // nothing before a reset outlives it
  if (m_vPending.size() < kMaxPending) m_vPending.push_back(std::move(pending));
  // A real device starts the reading at once; the null back end at its first render.
  if (AudioIsRealDevice()) StartLoading();
}

void MidiSynth::Send(const Pending& pending) {
  fluid_synth_t* s = Synth(m_lpSynth);
  if (!s) return;
  if (!pending.sysex.empty())
    SendSysex(s, pending.sysex.data(), static_cast<int>(pending.sysex.size()));
  else if (pending.message == 0)
    Fluid().system_reset(s);
  else
    SendShort(s, pending.message);
}

MidiSynth::~MidiSynth() {
  if (m_lpSynth) Fluid().delete_synth(Synth(m_lpSynth));
  if (m_lpSettings) Fluid().delete_settings(static_cast<fluid_settings_t*>(m_lpSettings));
}

void MidiSynth::ShortMessage(uint32_t message) {
  AudioLock lock(AudioMutex());
  if (!m_bReady) {
    if (message != 0) Keep(Pending{message, {}});
    return;
  }
  if (m_lpSynth) SendShort(Synth(m_lpSynth), message);
}

void MidiSynth::LongMessage(const uint8_t* data, int size) {
  AudioLock lock(AudioMutex());
  if (!m_bReady) {
    if (size >= 2) Keep(Pending{0, std::vector<uint8_t>(data, data + size)});
    return;
  }
  if (m_lpSynth) SendSysex(Synth(m_lpSynth), data, size);
}

void MidiSynth::Reset() {
  AudioLock lock(AudioMutex());
  if (!m_bReady) {
    Keep(Pending{});
    return;
  }
  if (m_lpSynth) Fluid().system_reset(Synth(m_lpSynth));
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
  if (!m_bReady) {
    // Nothing to play yet, or the soundfont still being read: the sequencers wait.
    bool wanted = !m_vPending.empty();
    for (MidiSequencer* sequencer : m_vSequencers) wanted = wanted || sequencer->Audible();
    if (!wanted || !TakeLoaded()) {
      m_fLastPeak = 0.0f;
      return;
    }
  }
  m_vLeft.assign(frames, 0.0f);
  m_vRight.assign(frames, 0.0f);
  int done = 0;
  while (done < frames) {
    int n = frames - done;
    int step = n;
    for (MidiSequencer* sequencer : m_vSequencers)
      step = std::min(step, std::clamp(sequencer->Pump(*this, n), 1, n));
    n = step;
    for (MidiSequencer* sequencer : m_vSequencers) sequencer->Advance(n);
    if (m_lpSynth)
      Fluid().write_float(Synth(m_lpSynth), n, m_vLeft.data(), done, 1, m_vRight.data(),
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
