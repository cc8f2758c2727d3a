// Sound files: waves for the sound effects, MIDI songs for the program's own
// stream player and for the synthesizer's song reader, ogg streams played to
// their end on the null audio output.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/audio/audio.h"
#include "platform/audio/smf_song.h"
#include "platform/audio/vox.h"
#include "platform/midi/midi_stream.h"
#include "sound/midi/midi_stream.h"
#include "sound/midi/smf.h"
#include "sound/midi/stream_encode.h"
#include "sound/se/ds_sound.h"

void FuzzWave(const uint8_t* data, size_t size) {
  WriteFuzzFile("Fuzz.wav", data, size);
  DSWaveData wave{};
  if (DS_ReadWave("Fuzz.wav", &wave)) DS_FreeWave(&wave);
}

// The file opened by the stream player: read and parsed (cSmf), then encoded
// into stream buffers from the first to the end of the image, as the player
// refills them while the song plays. Each buffer must hold whole records
// inside what it reports written, and each must move the read position on.
void FuzzSmf(const uint8_t* data, size_t size) {
  WriteFuzzFile("Fuzz.mid", data, size);
  cSmf smf("Fuzz.mid");
  if (!smf.HasImage()) return;
  const std::vector<uint8_t>& image = smf.Image();
  std::vector<uint8_t> buffer(cMidiStream::kBufferSize);
  cStreamCursor cursor{kSmfImageHeaderSize, 0};
  while (cursor.pos < image.size()) {
    const size_t before = cursor.pos;
    const uint32_t used = EncodeStreamBuffer(image, &cursor, buffer.data(), cMidiStream::kBufferSize);
    if (used > buffer.size() || cursor.pos <= before || cursor.pos > image.size()) std::abort();
    for (uint32_t at = 0; at < used;) {
      uint32_t word;
      std::memcpy(&word, &buffer[at + 8], 4);
      const uint32_t bytes = 12 + ((word & plat::MEVT_F_LONG) ? ((word & 0xFFFFFF) + 3) / 4 * 4 : 0);
      if (bytes > used - at) std::abort();
      at += bytes;
    }
  }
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
