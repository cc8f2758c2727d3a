/*
 * Turns a MIDI file of format 0 or 1 into one merged track in memory. Load reads the bytes and
 * hands them to Parse, which checks the header, has ReadTracks split the tracks into events with
 * absolute ticks, lets MergeTracks order them and BuildImage write them out with delta times
 * again. Events hold only offsets into m_vPool, so the pool must keep its bytes until BuildImage
 * is done. A refusal in Parse leaves the image empty.
 */
#include "sound/midi/smf.h"

#include <cstring>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "platform/files/file.h"
#include "sound/midi/var_len.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  // The cast keeps a first byte of 0x80 or more from being shifted into the sign bit of an int.
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = v >> 24;
  p[1] = v >> 16;
  p[2] = v >> 8;
  p[3] = v;
}

constexpr size_t kTrackHeadSize = 8;
constexpr uint8_t kEndOfTrack[3] = {0xFF, 0x2F, 0x00};

// Reasons of refused files beyond the header checks.
const char* const kNoTracks = "トラックがない";
const char* const kTruncated = "ファイルが途中で切れている";
const char* const kNoTrackEnd = "トラックの終わりがない";
const char* const kNoStatus = "ステータスバイトがない";
const char* const kBadVarLen = "可変長数値が不正";

}  // namespace

cSmf::cSmf(const char* fileName) : m_strFileName(fileName ? fileName : "") {
  // The name is stored first because Refuse puts it in the report line.
  Load(m_strFileName.c_str());
}

cSmf::~cSmf() = default;

uint16_t cSmf::TimeDivision() const {
  return m_vImage.size() >= 14 ? Be16(&m_vImage[12]) : 0;
}

bool cSmf::Refuse(const char* reason) {
  WriteReportLogF("Midi %s Init %s", ShownPath(m_strFileName).c_str(), reason);
  return false;
}

int cSmf::Load(const char* fileName) {
  m_vImage.clear();
  std::unique_ptr<plat::File> file = plat::OpenFile(fileName, plat::FileMode::Read);
  if (!file) {
    WriteReportLogF("Midi %s Create ファイルが開けません", ShownPath(fileName).c_str());
    return 0;
  }
  int64_t size = file->Size();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  size_t got = bytes.empty() ? 0 : file->Read(bytes.data(), bytes.size());
  file->Close();
  // After a short read only the bytes really read go to Parse.
  bytes.resize(got);
  return Parse(bytes.data(), bytes.size());
}

int cSmf::Parse(const uint8_t* data, size_t size) {
  // Cleared before the checks, so after a refusal HasImage is false even if an earlier file had
  // loaded.
  m_vImage.clear();
  // The size is tested first in each check, so no byte past the end is looked at, and empty data
  // is refused here.
  if (size < 4 || memcmp(data, "MThd", 4) != 0) return Refuse("標準MIDIでない(4)");
  if (size < 8 || Be32(data + 4) != 6) return Refuse("標準MIDIでない(6)");
  if (size < 14) return Refuse(kTruncated);
  uint16_t format = Be16(data + 8);
  if (format == 2) return Refuse("対応フォーマットが2でない");
  if (format > 2) return Refuse("対応フォーマットが0または1でない");
  if (size < 18 || memcmp(data + 14, "MTrk", 4) != 0) return Refuse("標準MIDIでない(4)");
  std::vector<Track> tracks;
  m_vPool.clear();
  bool ok = ReadTracks(data, size, &tracks);
  // The image copies the event bytes, so the pool can be emptied right after.
  if (ok) BuildImage(data, MergeTracks(tracks));
  m_vPool.clear();
  m_vPool.shrink_to_fit();
  return ok ? 1 : 0;
}

bool cSmf::ReadTracks(const uint8_t* data, size_t size, std::vector<Track>* tracks) {
  int count = Be16(data + 10);
  if (count == 0) return Refuse(kNoTracks);
  tracks->resize(count);
  // Tracks are found by position: each one starts right after the previous
  // end of track; the chunk lengths are not used.
  size_t pos = 14;
  uint64_t lastEnd = 0;
  for (Track& track : *tracks) {
    if (size - pos < kTrackHeadSize) return Refuse(kTruncated);
    pos += kTrackHeadSize;
    uint64_t endTick = 0;
    // ReadTrack has already written the report line.
    if (!ReadTrack(data, size, &pos, &track, &endTick)) return false;
    if (endTick > lastEnd) lastEnd = endTick;
  }
  // The single end mark goes on the last track at the latest end: with tracks ending at 480 and
  // 960 it gets tick 960. No event is later, and on equal ticks the last track is merged last, so
  // the mark closes the image.
  m_vPool.insert(m_vPool.end(), kEndOfTrack, kEndOfTrack + 3);
  tracks->back().push_back({lastEnd, static_cast<uint32_t>(m_vPool.size() - 3), 3});
  return true;
}

bool cSmf::ReadTrack(const uint8_t* data, size_t size, size_t* pos, Track* track,
                     uint64_t* endTick) {
  size_t p = *pos;
  uint64_t tick = 0;
  uint8_t status = 0;  // previous status of this track (running status)
  for (;;) {
    if (p >= size) return Refuse(kNoTrackEnd);
    uint32_t delta = 0;
    int n = ReadVarLen(data + p, &delta, size - p);
    if (n == 0) return Refuse(size - p < 4 ? kTruncated : kBadVarLen);
    p += n;
    tick += delta;
    if (p >= size) return Refuse(kTruncated);
    // A byte below 0x80 is already data and the previous status holds. After 90 3C 40, an event
    // given as 3C 00 is stored as 90 3C 00.
    if (data[p] & 0x80) status = data[p++];
    // Status bytes have the high bit set, so 0 means that none has come yet in this track.
    if (status == 0) return Refuse(kNoStatus);
    // An offset, not a pointer: the pool may move when it grows.
    size_t start = m_vPool.size();
    m_vPool.push_back(status);
    // The length of the event after its status byte.
    size_t head = 0;   // bytes before the data (meta type, length)
    uint32_t length = 0;
    if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
      size_t typeBytes = status == 0xFF ? 1 : 0;
      if (size - p < typeBytes + 1) return Refuse(kTruncated);
      n = ReadVarLen(data + p + typeBytes, &length, size - p - typeBytes);
      // With fewer than 4 bytes left the file ended inside the number; otherwise four continuation
      // bytes came in a row.
      if (n == 0) return Refuse(size - p - typeBytes < 4 ? kTruncated : kBadVarLen);
      head = typeBytes + n;
      if (status == 0xFF && data[p] == 0x2F && length == 0) {
        // Takes back the status byte just stored; ReadTracks adds one end mark for all tracks.
        m_vPool.resize(start);
        *pos = p + head;
        *endTick = tick;
        return true;
      }
    } else {
      // C0 05 has one data byte, 90 3C 40 has two.
      length = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
    }
    // Compared by subtraction in two steps, so that a large length cannot overflow a sum and pass.
    if (size - p < head || size - p - head < length) return Refuse(kTruncated);
    m_vPool.insert(m_vPool.end(), data + p, data + p + head + length);
    p += head + length;
    track->push_back({tick, static_cast<uint32_t>(start),
                      static_cast<uint32_t>(m_vPool.size() - start)});
  }
}

std::vector<cSmf::Event> cSmf::MergeTracks(const std::vector<Track>& tracks) {
  size_t total = 0;
  for (const Track& t : tracks) total += t.size();
  std::vector<Event> merged;
  merged.reserve(total);
  std::vector<size_t> heads(tracks.size(), 0);
  // While events are missing from merged, some track still has one, so best is always set below.
  while (merged.size() < total) {
    int best = -1;
    for (size_t i = 0; i < tracks.size(); ++i) {
      if (heads[i] >= tracks[i].size()) continue;
      // Strictly smaller: among equal ticks the lowest track wins.
      if (best < 0 || tracks[i][heads[i]].tick < tracks[best][heads[best]].tick)
        best = static_cast<int>(i);
    }
    // Only the chosen track moves on, which keeps the order of events inside each track.
    merged.push_back(tracks[best][heads[best]++]);
  }
  return merged;
}

void cSmf::BuildImage(const uint8_t* header, const std::vector<Event>& events) {
  std::vector<uint8_t>& out = m_vImage;
  out.assign(kSmfImageHeaderSize, 0);
  memcpy(&out[0], "MThd", 4);
  PutBe32(&out[4], 6);
  out[8] = 0, out[9] = 0;    // format 0
  out[10] = 0, out[11] = 1;  // one track
  out[12] = header[12], out[13] = header[13];
  memcpy(&out[14], "MTrk", 4);
  uint64_t previous = 0;
  for (const Event& e : events) {
    uint8_t var[4];
    // Merged ticks never fall, so the difference is not negative: ticks 0, 96 and 480 give deltas
    // 0, 96 and 384, the last written as 83 00.
    int n = WriteVarLen(var, static_cast<uint32_t>(e.tick - previous));
    previous = e.tick;
    out.insert(out.end(), var, var + n);
    out.insert(out.end(), m_vPool.begin() + e.offset, m_vPool.begin() + e.offset + e.size);
  }
  // The track length is known only now; it counts everything after the 22 header bytes.
  PutBe32(&out[18], static_cast<uint32_t>(out.size() - kSmfImageHeaderSize));
}
