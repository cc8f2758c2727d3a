#include "platform/audio/smf_song.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/audio.h"

namespace plat {

namespace {

struct RawEvent {
  uint64_t tick;
  int kind;        // 0 channel or sysex, 1 tempo, 2 end of track
  uint32_t value;  // short message or tempo
  uint32_t sysexOffset, sysexSize;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t begin, size_t end) : p_(p), pos_(begin), end_(end) {}
  bool Byte(uint8_t* v) {
    if (pos_ >= end_) return false;
    *v = p_[pos_++];
    return true;
  }
  bool VarLen(uint32_t* v) {
    *v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      *v = (*v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Skip(uint32_t n, size_t* at) {
    if (end_ - pos_ < n) return false;
    *at = pos_;
    pos_ += n;
    return true;
  }
  size_t pos() const { return pos_; }

 private:
  const uint8_t* p_;
  size_t pos_, end_;
};

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Reads one track's events up to its end of track, its chunk's end or the file's end.
void ReadTrack(const std::vector<uint8_t>& bytes, size_t begin, size_t end,
               std::vector<RawEvent>* out, std::vector<uint8_t>* pool) {
  Reader r(bytes.data(), begin, end);
  uint64_t tick = 0;
  uint8_t status = 0;
  for (;;) {
    uint32_t delta;
    uint8_t b;
    if (!r.VarLen(&delta) || !r.Byte(&b)) break;
    tick += delta;
    // Running status: a data byte repeats the last channel status (kept across
    // meta and system-exclusive events, as players commonly do).
    bool running = !(b & 0x80);
    if (running && status == 0) break;  // data without a status to run on
    uint8_t ev = running ? status : b;
    if (ev < 0xF0) status = ev;
    size_t at;
    if (ev == 0xFF) {
      uint8_t type;
      uint32_t len;
      if (!r.Byte(&type) || !r.VarLen(&len) || !r.Skip(len, &at)) break;
      if (type == 0x2F) {
        out->push_back({tick, 2, 0, 0, 0});
        return;
      }
      if (type == 0x51 && len == 3)
        out->push_back({tick, 1, (static_cast<uint32_t>(bytes[at]) << 16) |
                                     (bytes[at + 1] << 8) | bytes[at + 2], 0, 0});
    } else if (ev == 0xF0 || ev == 0xF7) {
      uint8_t lead = ev;
      uint32_t len;
      if (!r.VarLen(&len) || !r.Skip(len, &at)) break;
      uint32_t offset = static_cast<uint32_t>(pool->size());
      pool->push_back(lead);
      pool->insert(pool->end(), bytes.begin() + at, bytes.begin() + at + len);
      out->push_back({tick, 0, 0, offset, len + 1});
    } else if (ev > 0xF0) {
      break;  // system common and real-time bytes do not belong in a file
    } else {
      uint8_t d1 = 0, d2 = 0;
      if (running) {
        d1 = b;  // the byte just read was the first data byte
      } else if (!r.Byte(&d1)) {
        break;
      }
      int type = status & 0xF0;
      if (type != 0xC0 && type != 0xD0 && !r.Byte(&d2)) break;
      out->push_back({tick, 0, static_cast<uint32_t>(status | (d1 << 8) | (d2 << 16)), 0, 0});
    }
  }
  out->push_back({tick, 2, 0, 0, 0});  // a track cut short ends where it stopped
}

}  // namespace

bool ParseSmf(const std::vector<uint8_t>& bytes, SmfSong* song, std::string* error) {
  *song = SmfSong();
  if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
    *error = "not a standard MIDI file";
    return false;
  }
  uint32_t headLen = Be32(&bytes[4]);
  int format = Be16(&bytes[8]);
  int tracks = Be16(&bytes[10]);
  uint16_t division = Be16(&bytes[12]);
  if (headLen < 6 || format > 1 || division == 0) {
    *error = format > 1 ? "MIDI format 2 is not played" : "bad MIDI header";
    return false;
  }
  std::vector<RawEvent> raw;
  size_t at = 8 + static_cast<size_t>(headLen);
  for (int t = 0; t < tracks && at + 8 <= bytes.size(); ++t) {
    uint32_t len = Be32(&bytes[at + 4]);
    size_t data = at + 8;
    size_t end = std::min<size_t>(bytes.size(), data + len);
    if (std::memcmp(&bytes[at], "MTrk", 4) == 0) {
      ReadTrack(bytes, data, end, &raw, &song->sysex);
    } else {
      --t;  // an unknown chunk is no track
    }
    at = end;
  }
  if (raw.empty()) {
    *error = "MIDI file without tracks";
    return false;
  }
  // Play order: by tick, and among equal ticks in track order.
  std::stable_sort(raw.begin(), raw.end(),
                   [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });
  double secondsPerTick;
  bool smpte = (division & 0x8000) != 0;
  if (smpte) {
    int fps = -static_cast<int8_t>(division >> 8);
    double rate = fps == 29 ? 29.97 : fps;
    secondsPerTick = 1.0 / (rate * std::max(division & 0xFF, 1));
    if (fps <= 0) secondsPerTick = 1.0 / 1000;
  } else {
    secondsPerTick = 0.5 / division;  // 120 beats a minute until a tempo event
  }
  double seconds = 0;
  uint64_t lastTick = 0;
  for (const RawEvent& e : raw) {
    seconds += static_cast<double>(e.tick - lastTick) * secondsPerTick;
    lastTick = e.tick;
    double frame = seconds * kAudioRate;
    if (e.kind == 1) {
      if (!smpte && e.value > 0) secondsPerTick = e.value / 1e6 / division;
    } else if (e.kind == 2) {
      song->lengthFrames = std::max(song->lengthFrames, frame);
    } else {
      song->events.push_back({frame, e.value, e.sysexOffset, e.sysexSize});
    }
  }
  // A song of no length still takes a frame, so that looping it moves on.
  song->lengthFrames = std::max(song->lengthFrames, 1.0);
  return true;
}

}  // namespace plat
