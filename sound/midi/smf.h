// A standard MIDI file (format 0 or 1), read whole and merged into one
// time-ordered track, held as an in-memory format-0 file (the image):
// "MThd", 6, format 0, one track, the source's time division, "MTrk", the track
// length, then every event as a delta time and the full event with its status
// byte (no running status), ended by one FF 2F 00 at the latest end of track.
//
// Every read stays inside the file: a file that ends early, a header without
// tracks, a track without an end or an event without a status byte is refused
// with a report line, and no image is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Size of the image's header up to the first delta time.
inline constexpr size_t kSmfImageHeaderSize = 22;

class cSmf {
 public:
  explicit cSmf(const char* fileName);
  virtual ~cSmf();
  cSmf(const cSmf&) = delete;
  cSmf& operator=(const cSmf&) = delete;

  // Reads the file whole and builds the image; 1 on success.
  int Load(const char* fileName);
  // Builds the image from the bytes of a file; 1 on success.
  int Parse(const uint8_t* data, size_t size);

  bool HasImage() const { return !m_vImage.empty(); }
  const std::vector<uint8_t>& Image() const { return m_vImage; }
  const std::string& FileName() const { return m_strFileName; }
  // The time division of the image (bytes 12 and 13, big-endian).
  uint16_t TimeDivision() const;

 protected:
  // One event of a track: its absolute tick and its full bytes in m_vPool.
  struct Event {
    uint64_t tick;
    uint32_t offset;
    uint32_t size;
  };
  using Track = std::vector<Event>;

  // Reads every track into tracks; false (with a report line) on damage.
  bool ReadTracks(const uint8_t* data, size_t size, std::vector<Track>* tracks);
  // One track from pos; on success pos is right after its FF 2F 00 and
  // *endTick its end-of-track tick.
  bool ReadTrack(const uint8_t* data, size_t size, size_t* pos, Track* track,
                 uint64_t* endTick);
  static std::vector<Event> MergeTracks(const std::vector<Track>& tracks);
  void BuildImage(const uint8_t* header, const std::vector<Event>& events);
  // Writes "Midi <file> Init <reason>" to the report and debug logs; returns false.
  bool Refuse(const char* reason);

  std::string m_strFileName;
  std::vector<uint8_t> m_vImage;
  std::vector<uint8_t> m_vPool;  // event bytes while parsing
};
