// The program's own MIDI stream player: plays the merged image of a standard
// MIDI file through the MIDI stream device, two 24,000-byte buffers deep. A
// callback thread of the player refills a buffer when the device reports its
// last record played, and at the end of the song rewinds and, when looping,
// plays again.
//
// The window thread (Play, Stop, destruction) and the callback thread use the
// stream under one lock; destruction waits for the callback thread without
// holding it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/threads.h"
#include "platform/midi/midi_stream.h"
#include "sound/midi/smf.h"

class cMidiStream : public cSmf {
 public:
  enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };
  static constexpr int kBuffers = 2;
  static constexpr int kBufferSize = 24000;

  explicit cMidiStream(const char* fileName);
  ~cMidiStream() override;

  // Starts (from the beginning when stopped) or resumes playing.
  void Play(int loop);
  // pause 0: stops and rewinds; nonzero: pauses while playing.
  void Stop(int pause);

  int State();
  bool IsOpen() const { return m_hStream != nullptr; }
  // Messages from the device handled by the callback thread so far.
  int HandledCallbacks();

 private:
  void Open();
  void PlayLocked(int loop);
  void StopLocked(int pause);
  void FillBuffer();
  // Encodes stream events from the read position into a buffer; returns the
  // bytes written and advances the read position.
  uint32_t Encode(int index);
  void OnPosition(const plat::MIDIHDR* header);
  static unsigned CallbackThread(void* self);
  // "Midi <file> <what> <device text>" to the report and debug logs.
  void ReportError(const char* what, plat::MMRESULT result);

  std::mutex m_Mutex;
  plat::HMIDISTRM m_hStream = nullptr;
  plat::MIDIHDR m_Headers[kBuffers] = {};
  std::vector<uint32_t> m_vBlocks[kBuffers];
  int m_nNext = 0;                 // the buffer to fill next
  size_t m_nReadPos = kSmfImageHeaderSize;
  uint64_t m_nCarriedDelta = 0;    // ticks of events that made no record
  int m_nState = kStopped;
  plat::HTHREAD m_hThread = nullptr;
  plat::DWORD m_dwThreadId = 0;
  int m_bLoop = 0;
  int m_nHandled = 0;
};
