// A digest of one frame of play, for comparing a play with its replay: the
// play-frame number and a 64-bit FNV-1a hash over a fixed serialisation of
// hero 0, the ordinary characters, the shots, the stage and common variables,
// score, lives, stage time and the calling thread's random state. Its readable
// form names every field, so that a divergence shows the first value that differs.
#pragma once

#include <cstdint>
#include <string>

class cStage;

class cFrameDigest {
 public:
  explicit cFrameDigest(bool readable) : m_bReadable(readable) {}
  void Add(const char* name, int64_t value);
  void Add(const char* name, double value);  // by its bits
  // Into the hash only.
  void Mix(uint64_t bits);
  bool Readable() const { return m_bReadable; }
  uint64_t Hash() const { return m_nHash; }
  const std::string& Text() const { return m_strText; }

 private:
  bool m_bReadable;
  uint64_t m_nHash = 14695981039346656037ull;
  std::string m_strText;
};

// The frame's line (without its line feed): "<frame> <hash as 16 hex digits>",
// or "<frame> name=value ..." in the readable form.
std::string DigestLine(const cStage& stage, bool readable);

// The readable digest's line of any frame of the stage scene: the frame's line
// with, at its end, what the screen shows after it ("popups=", "effects=",
// "screen=": the screen colour's overlay value, -1 while none is active), the
// stage's state ("state=": fadein, ready, main, pause, clear, retry, gameover
// or end) and the presented-frame number ("presented=", counted as a key
// script counts its frames).
std::string StageFrameLine(const cStage& stage, uint32_t presented);
// The readable line of a frame a sub-loop of the stage presents (a message, a
// wait, the clear's bonus) while play stands still: "<play frame> score=...
// total=... lives=..." and the same end as above, with "state=wait".
std::string WaitFrameLine(const cStage& stage, uint32_t presented);
// The readable line when the run leaves the stage: "<play frame> score=...
// total=... lives=... state=left presented=...", the progress as it stands.
std::string LeftStageLine(int playFrame, uint32_t presented);
