// Sound files: waves for the sound effects, MIDI songs for the program's own
// stream player and for the synthesizer's song reader, ogg streams played to
// their end on the null audio output.
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/audio/audio.h"
#include "platform/audio/smf_song.h"
#include "platform/audio/vox.h"
#include "platform/midi/midi_output.h"
#include "sound/midi/midi_stream.h"
#include "sound/midi/smf.h"
#include "sound/se/ds_sound.h"

void FuzzWave(const uint8_t* data, size_t size) {
  WriteFuzzFile("Fuzz.wav", data, size);
  DSWaveData wave{};
  if (DS_ReadWave("Fuzz.wav", &wave)) DS_FreeWave(&wave);
}

namespace {
// Takes the stream's messages without sounding them.
struct SilentMidi : plat::MidiOutput {
  void ShortMessage(uint32_t) override {}
  void LongMessage(const uint8_t*, int) override {}
};
}  // namespace

void InitSmf() {
  static SilentMidi silent;
  plat::SetMidiStreamOutput(&silent);
}

// The file opened by the stream player: read and parsed (cSmf), then its
// first buffer of stream events encoded from the parsed image.
void FuzzSmf(const uint8_t* data, size_t size) {
  WriteFuzzFile("Fuzz.mid", data, size);
  cMidiStream stream("Fuzz.mid");
}

void FuzzSmfSong(const uint8_t* data, size_t size) {
  plat::SmfSong song;
  std::string error;
  plat::ParseSmf(std::vector<uint8_t>(data, data + size), &song, &error);
}

void InitVox() { plat::AudioOpen(plat::AudioBackend::Null); }

// Played once to its end, or for at most about 40 seconds of sound.
void FuzzVox(const uint8_t* data, size_t size) {
  WriteFuzzFile("Fuzz.ogg", data, size);
  plat::Vox* vox = plat::CreateVox();
  if (vox->Open("Fuzz.ogg") && vox->Play()) {
    std::vector<float> out(plat::kAudioMaxFrames * plat::kAudioChannels);
    for (int block = 0; block < 2000 && vox->IsPlaying(); block++) {
      plat::AudioRender(out.data(), plat::kAudioMaxFrames);
    }
  }
  vox->Delete();
}
