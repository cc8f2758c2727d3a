// Ogg Vorbis streams decoded with libvorbisfile inside the audio render and
// resampled linearly to the output rate. A file may be a chain of parts with
// their own channel counts and rates: each part is read with its own.
#include "platform/audio/vox.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/files/file.h"

namespace plat {

namespace {

size_t ReadCb(void* dst, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return static_cast<File*>(source)->Read(dst, size * count) / size;
}
int SeekCb(void* source, ogg_int64_t offset, int whence) {
  static const SeekFrom kFrom[] = {SeekFrom::Begin, SeekFrom::Current, SeekFrom::End};
  if (whence < 0 || whence > 2) return -1;
  return static_cast<File*>(source)->Seek(offset, kFrom[whence]) ? 0 : -1;
}
long TellCb(void* source) { return static_cast<long>(static_cast<File*>(source)->Tell()); }

class VoxPlayer : public Vox, public AudioSource {
 public:
  VoxPlayer() { AudioAddSource(this); }
  ~VoxPlayer() override {
    AudioRemoveSource(this);
    CloseLocked();
  }

  bool Open(const char* fileName) override {
    AudioLock lock(AudioMutex());
    CloseLocked();
    m_fVolume = 1.0f;
    std::unique_ptr<File> file = OpenFile(fileName ? fileName : "", FileMode::Read);
    if (!file) return false;
    ov_callbacks callbacks{ReadCb, SeekCb, nullptr, TellCb};
    if (ov_open_callbacks(file.get(), &m_vf, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&m_vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
      ov_clear(&m_vf);
      return false;
    }
    m_lpFile = std::move(file);
    m_bOpen = true;
    m_dStep = static_cast<double>(info->rate) / kAudioRate;
    Rewind();
    return true;
  }
  bool Play() override {
    AudioLock lock(AudioMutex());
    if (!m_bOpen) return false;
    m_bPlaying = true;
    return true;
  }
  bool Stop() override {
    AudioLock lock(AudioMutex());
    m_bPlaying = false;
    if (m_bOpen) Rewind();
    return true;
  }
  bool Close() override {
    AudioLock lock(AudioMutex());
    CloseLocked();
    return true;
  }
  bool SetLoop(int32_t count) override {
    AudioLock lock(AudioMutex());
    m_nLoop = std::max(count, 0);
    return true;
  }
  bool IsPlaying() override {
    AudioLock lock(AudioMutex());
    return m_bPlaying;
  }
  bool SetVolume(float volume) override {
    AudioLock lock(AudioMutex());
    m_fVolume = std::clamp(volume, 0.0f, 1.0f);
    return true;
  }
  float GetVolume() override {
    AudioLock lock(AudioMutex());
    return m_fVolume;
  }
  bool Pause() override {
    AudioLock lock(AudioMutex());
    m_bPlaying = false;
    return true;
  }
  void Delete() override { delete this; }

  void Mix(float* out, int frames) override {
    if (!m_bPlaying) return;
    for (int i = 0; i < frames; ++i) {
      // A new part of a chained file plays at its own rate from its first frame on.
      while (!m_qRates.empty() && m_dPos >= static_cast<double>(m_qRates.front().frame)) {
        m_dStep = m_qRates.front().step;
        m_qRates.pop_front();
      }
      size_t a = static_cast<size_t>(m_dPos);
      if (!Fill(a + 2) && m_vBuf.size() < (a + 1) * 2) {
        m_bPlaying = false;  // the end, with no loop left
        Rewind();
        return;
      }
      size_t b = std::min(a + 1, m_vBuf.size() / 2 - 1);
      float t = static_cast<float>(m_dPos - static_cast<double>(a));
      for (int c = 0; c < 2; ++c) {
        float va = m_vBuf[a * 2 + c], vb = m_vBuf[b * 2 + c];
        out[i * 2 + c] += m_fVolume * (va + (vb - va) * t);
      }
      m_dPos += m_dStep;
      // Drop what lies behind now and then.
      if (m_dPos >= 4096) {
        size_t drop = static_cast<size_t>(m_dPos);
        drop = std::min(drop, m_vBuf.size() / 2);
        m_vBuf.erase(m_vBuf.begin(), m_vBuf.begin() + drop * 2);
        m_dPos -= static_cast<double>(drop);
        for (RateChange& r : m_qRates) r.frame -= drop;
      }
    }
  }

 private:
  // Decodes until the buffer holds `frames` stereo frames; false at the end (and
  // no loop left). Looping goes on decoding from the start, so the join is seamless.
  // Channels and rate are read again whenever the decoder enters another part.
  bool Fill(size_t frames) {
    int errors = 0;
    while (m_vBuf.size() < frames * 2) {
      float** pcm = nullptr;
      int section = 0;
      long got = ov_read_float(&m_vf, &pcm, 1024, &section);
      if (got < 0) {
        if (++errors > 16) return false;  // damaged beyond a hole: the end
        continue;
      }
      if (got == 0) {
        if (m_nLoop == 0 || ov_pcm_seek(&m_vf, 0) != 0) return false;
        if (m_nLoop != kVoxLoopForever) --m_nLoop;
        continue;
      }
      if (section != m_nSection) {
        vorbis_info* info = ov_info(&m_vf, -1);
        if (!info || info->channels < 1 || info->rate <= 0) return false;  // a broken part: the end
        m_nSection = section;
        // Vorbis orders three channels and more front left, centre, front right
        // (except four: front left, front right, rear left, rear right).
        m_nRight = info->channels == 1 ? 0 : info->channels == 2 || info->channels == 4 ? 1 : 2;
        m_qRates.push_back({m_vBuf.size() / 2, static_cast<double>(info->rate) / kAudioRate});
      }
      for (long i = 0; i < got; ++i) {
        float l = pcm[0][i];
        float r = pcm[m_nRight][i];
        m_vBuf.push_back(l);
        m_vBuf.push_back(r);
      }
    }
    return true;
  }

  void Rewind() {
    m_vBuf.clear();
    m_qRates.clear();
    m_nSection = -1;
    m_dPos = 0.0;
    ov_pcm_seek(&m_vf, 0);
  }

  void CloseLocked() {
    if (m_bOpen) ov_clear(&m_vf);
    m_bOpen = false;
    m_bPlaying = false;
    m_lpFile.reset();
    m_vBuf.clear();
    m_qRates.clear();
  }

  // Where the buffer's frames change to another part's rate.
  struct RateChange {
    size_t frame;  // first frame of m_vBuf at the new rate
    double step;
  };

  OggVorbis_File m_vf{};
  std::unique_ptr<File> m_lpFile;
  bool m_bOpen = false;
  bool m_bPlaying = false;
  int m_nSection = -1;  // the part the decoder read last
  int m_nRight = 0;     // the channel of that part played on the right
  int32_t m_nLoop = 0;
  float m_fVolume = 1.0f;
  double m_dStep = 1.0;
  double m_dPos = 0.0;  // in frames of m_vBuf
  std::vector<float> m_vBuf;  // decoded stereo frames at their part's rate
  std::deque<RateChange> m_qRates;
};

}  // namespace

Vox* CreateVox() { return new VoxPlayer(); }

}  // namespace plat
