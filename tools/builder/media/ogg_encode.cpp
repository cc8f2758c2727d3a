/*
 * Feeds generated samples through libvorbis and collects the resulting Ogg pages in a string.
 * Samples go into the analysis buffer, come out as blocks, become packets in the bitrate stage and
 * are gathered into pages by the Ogg stream. The loop runs until the page that carries the
 * end-of-stream flag has been written.
 */
#include "tools/builder/media/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace builder {

std::string EncodeOgg(int channels, int rate, float quality, int serial, long frames,
                      const std::function<float(long frame)>& sample) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0)
    throw std::runtime_error("vorbis encoder refused the format");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  // The three header packets must come first and in this order. The flush below then closes their
  // last page, so that audio data starts on a fresh one, as Vorbis in Ogg requires.
  ogg_stream_packetin(&os, &code);
  std::string out;
  ogg_page page;
  auto writePage = [&] {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  while (ogg_stream_flush(&os, &page)) writePage();
  long done = 0;
  bool eos = false, ended = false;
  while (!eos) {
    long n = std::min<long>(1024, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // Called once per frame in rising order; the value is copied to each channel.
        float v = sample(done + i);
        for (int c = 0; c < channels; ++c) buf[c][i] = v;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else if (!ended) {
      // A count of zero tells the encoder that the input is over, which lets it emit the remaining
      // blocks and mark the last packet.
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
  return out;
}

}  // namespace builder
