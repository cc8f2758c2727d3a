#include "support/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

void WriteOggTone(const std::filesystem::path& file, double seconds, double frequency,
                  double amplitude, int rate, int channels) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
    throw std::runtime_error("vorbis encoder refused the format");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  auto writePage = [&] {
    std::fwrite(page.header, 1, page.header_len, out);
    std::fwrite(page.body, 1, page.body_len, out);
  };
  while (ogg_stream_flush(&os, &page)) writePage();
  const long total = static_cast<long>(seconds * rate);
  long done = 0;
  bool eos = false, ended = false;
  while (!eos) {
    long n = std::min<long>(1024, total - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        float v = static_cast<float>(amplitude *
                                     std::sin(2 * M_PI * frequency * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buf[c][i] = v;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else if (!ended) {
      vorbis_analysis_wrote(&vd, 0);
      ended = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page)) {
          writePage();
          eos = ogg_page_eos(&page) != 0;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(out);
}

float Peak(const std::vector<float>& frames, size_t firstFrame, size_t endFrame) {
  float peak = 0;
  endFrame = std::min(endFrame, frames.size() / 2);
  for (size_t i = firstFrame * 2; i < endFrame * 2; ++i) peak = std::max(peak, std::fabs(frames[i]));
  return peak;
}

}  // namespace testing_support
