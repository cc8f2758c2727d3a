#include <cstring>

#include "foundation/log.h"
#include "sound/midi/midi_stream.h"
#include "sound/midi/stream_encode.h"
#include "sound/midi/var_len.h"

using namespace plat;

namespace {

constexpr uint32_t kRecordHead = 12;

// The stream record of one image event.
struct Record {
  enum Kind { kNone, kShort, kTempo, kLong, kEnd } kind = kNone;
  uint32_t word = 0;          // event word of short, tempo and end records
  const uint8_t* data = nullptr;  // long records: status and data
  uint32_t size = 0;          // long records: bytes of data
  uint32_t Bytes() const { return kRecordHead + (kind == kLong ? (size + 3) / 4 * 4 : 0); }
};

// Decodes the event after the delta time at p; returns where it ends, or 0
// when the image holds no whole event there.
size_t Decode(const std::vector<uint8_t>& image, size_t p, Record* record) {
  size_t end = image.size();
  uint8_t status = image[p];
  if (status == 0xFF || status == 0xF0 || status == 0xF7) {
    size_t at = p + (status == 0xFF ? 2 : 1);
    uint32_t length = 0;
    int n = at < end ? ReadVarLen(&image[at], &length, end - at) : 0;
    if (n == 0 || length > end - at - n) return 0;
    size_t next = at + n + length;
    if (status != 0xFF) {
      record->kind = Record::kLong;
      record->data = &image[p];
      record->size = 1 + length;
    } else if (image[p + 1] == 0x51 && length == 3) {
      record->kind = Record::kTempo;
      const uint8_t* t = &image[at + n];
      record->word = static_cast<uint32_t>(MEVT_TEMPO) << 24 | t[0] << 16 | t[1] << 8 | t[2];
    } else if (image[p + 1] == 0x2F) {
      record->kind = Record::kEnd;
      record->word = 0x2FFF;
    }
    return next;
  }
  size_t size = (status >= 0xC0 && status <= 0xDF) ? 2 : 3;
  if (size > end - p) return 0;
  record->kind = Record::kShort;
  record->word = status | image[p + 1] << 8 | (size == 3 ? image[p + 2] << 16 : 0);
  return p + size;
}

}  // namespace

uint32_t EncodeStreamBuffer(const std::vector<uint8_t>& image, cStreamCursor* cursor, uint8_t* out,
                            uint32_t capacity) {
  memset(out, 0, capacity);
  uint32_t used = 0;
  int64_t lastRecord = -1;
  size_t pos = cursor->pos;
  while (pos < image.size()) {
    uint32_t delta = 0;
    int n = ReadVarLen(&image[pos], &delta, image.size() - pos);
    Record record;
    size_t next = n ? Decode(image, pos + n, &record) : 0;
    if (next == 0) {
      pos = image.size();
      break;
    }
    // Events without a record (other meta events, and a system-exclusive
    // message no buffer can hold) pass their delta time on to the next record,
    // in this buffer or the next one.
    if (record.kind == Record::kNone || record.Bytes() > capacity) {
      cursor->carriedDelta += delta;
      pos = next;
      continue;
    }
    if (record.Bytes() > capacity - used) break;  // left for the next buffer
    uint64_t total = cursor->carriedDelta + delta;
    uint32_t head[3] = {total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(total), 0,
                        record.kind == Record::kLong ? MEVT_F_LONG | record.size : record.word};
    if (record.kind == Record::kEnd) head[2] |= MEVT_F_CALLBACK;
    memcpy(out + used, head, sizeof(head));
    if (record.kind == Record::kLong) memcpy(out + used + kRecordHead, record.data, record.size);
    cursor->carriedDelta = 0;
    lastRecord = used;
    used += record.Bytes();
    pos = next;
    if (record.kind == Record::kEnd) break;
  }
  if (lastRecord >= 0) {
    // The device reports when the buffer's last record has been played.
    uint32_t word;
    memcpy(&word, out + lastRecord + 8, 4);
    word |= MEVT_F_CALLBACK;
    memcpy(out + lastRecord + 8, &word, 4);
  }
  cursor->pos = pos;
  return used;
}

uint32_t cMidiStream::Encode(int index) {
  cStreamCursor cursor{m_nReadPos, m_nCarriedDelta};
  const uint32_t used = EncodeStreamBuffer(Image(), &cursor, reinterpret_cast<uint8_t*>(m_vBlocks[index].data()),
                                           kBufferSize);
  m_nReadPos = cursor.pos;
  m_nCarriedDelta = cursor.carriedDelta;
  MIDIHDR& header = m_Headers[index];
  header.dwBytesRecorded = used;
  header.dwFlags = 0;
  header.dwOffset = 0;
  return used;
}

void cMidiStream::FillBuffer() {
  if (!m_hStream || m_nReadPos >= Image().size()) return;
  MIDIHDR& header = m_Headers[m_nNext];
  if (header.dwFlags & MHDR_INQUEUE) return;
  if (Encode(m_nNext) == 0) return;
  MMRESULT r = midiOutPrepareHeader(m_hStream, &header, sizeof(MIDIHDR));
  if (r != MMSYSERR_NOERROR) {
    ReportError("Prepare", r);
    return;
  }
  r = midiStreamOut(m_hStream, &header, sizeof(MIDIHDR));
  if (r != MMSYSERR_NOERROR) ReportError("Out", r);
  m_nNext = (m_nNext + 1) % kBuffers;
}
