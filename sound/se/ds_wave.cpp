// Reading wave files into buffers.
#include <cstring>
#include <new>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "platform/audio/riff_file.h"
#include "sound/se/ds_sound.h"

namespace {

// Wave files store numbers low byte first, and building them by shifts works on any host: the
// bytes 0x44, 0xAC give 0xAC44, which is 44100.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  // The top byte is made unsigned before the shift, since a value of 128 or more would not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Only what the mixer can play: 8- or 16-bit PCM, mono or stereo.
bool PlainPcm(const plat::WAVEFORMATEX& f) {
  // The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
  return f.wFormatTag == plat::WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec > 0 &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

}  // namespace

bool DS_ReadWave(const char* fileName, DSWaveData* wave) {
  // Clearing first means that a false return leaves lpData null, so the caller has nothing to
  // free.
  std::memset(wave, 0, sizeof(*wave));
  plat::RiffFile riff;
  if (!riff.Open(fileName)) return false;
  if (!riff.DescendRiff("WAVE")) {
    WriteReportLogF("%s の読み込みに失敗しました…\n不正なファイルです。", ShownPath(fileName).c_str());
    return false;
  }
  if (!riff.Descend("fmt ")) return false;
  // The format: 16 bytes of plain PCM, or 18 with a zero extension size.
  uint8_t fmt[18] = {};
  // A 16-byte chunk leaves the last two bytes of fmt zero, so cbSize reads as 0; a longer chunk is
  // read up to 18 bytes and its own extension size decides.
  uint32_t want = riff.DeclaredSize() < 18 ? riff.DeclaredSize() : 18;
  bool ok = riff.DeclaredSize() >= 16 && riff.Read(fmt, want) == want;
  plat::WAVEFORMATEX& f = wave->wfx;
  f = {Le16(fmt), Le16(fmt + 2), Le32(fmt + 4), Le32(fmt + 8), Le16(fmt + 12), Le16(fmt + 14),
       Le16(fmt + 16)};
  if (!ok || f.cbSize != 0 || !PlainPcm(f)) {
    WriteReportLogF(
        "%s の読み込みに失敗しました…。対応していない形式か、不正なwavファイルです。"
        "本ソフトではWave拡張フォーマットが無効かつ非圧縮のPCM形式のみ再生できます。",
        fileName);
    return false;
  }
  // The data chunk lies beside the format chunk, not inside it, so the format chunk is left before
  // the search.
  riff.Ascend();
  if (!riff.Descend("data")) return false;
  // A data chunk that claims more than the file holds keeps the bytes that are there.
  uint32_t size = riff.AvailableSize();
  if (size == 0) return false;
  uint8_t* data = new (std::nothrow) uint8_t[size];
  if (!data) return false;
  // nSize becomes the count really read, which may be less than was allocated.
  size = static_cast<uint32_t>(riff.Read(data, size));
  wave->lpData = data;
  wave->nSize = size;
  return true;
}

void DS_FreeWave(DSWaveData* wave) {
  // Deleting null is allowed and the pointer is cleared, so a repeated call does nothing.
  delete[] wave->lpData;
  wave->lpData = nullptr;
  wave->nSize = 0;
}

bool DS_CreateBuffer(plat::SoundBuffer** buffer, const char* fileName) {
  *buffer = nullptr;
  DSWaveData wave;
  if (!DS_ReadWave(fileName, &wave)) {
    WriteReportLogF("%s の読み込みに失敗しました！", ShownPath(fileName).c_str());
    return false;
  }
  plat::SoundBuffer* made = plat::SoundBuffer::Create(wave.wfx, wave.nSize);
  if (!made) {
    WriteLogF("%s生成失敗！", fileName);
    DS_FreeWave(&wave);
    return false;
  }
  made->Write(wave.lpData, wave.nSize);
  // The file's bytes are freed on the failed path and on this one, and the caller's pointer is set
  // only after the write.
  DS_FreeWave(&wave);
  *buffer = made;
  return true;
}
