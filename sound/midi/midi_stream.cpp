/*
 * Plays one song through the MIDI stream device. If the file gave an image, construction starts a
 * callback thread, opens the stream and queues a first buffer. Device messages arrive in that
 * thread's queue, where a position callback leads to another FillBuffer or, at the end of the
 * song, to a rewind. State, read position and buffer headers are shared by both threads under
 * m_Mutex.
 */
#include "sound/midi/midi_stream.h"

#include <cstring>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"

using namespace plat;

cMidiStream::cMidiStream(const char* fileName) : cSmf(fileName) {
  // Without an image there is no thread and no stream, and Play and Stop return at once.
  if (HasImage()) Open();
}

void cMidiStream::ReportError(const char* what, MMRESULT result) {
  char text[512];
  mciGetErrorStringA(result, text, sizeof(text));
  WriteReportLogF("Midi %s %s %s", ShownPath(FileName()).c_str(), what, text);
}

void cMidiStream::Open() {
  for (int i = 0; i < kBuffers; ++i) {
    // 24000 / 4 = 6000 words; 32-bit elements keep the records aligned to 4 bytes.
    m_vBlocks[i].assign(kBufferSize / 4, 0);
    m_Headers[i].lpData = reinterpret_cast<char*>(m_vBlocks[i].data());
    m_Headers[i].dwBufferLength = kBufferSize;
    m_Headers[i].dwUser = i;
  }
  m_hThread = CreateThread(&cMidiStream::CallbackThread, this, &m_dwThreadId);
  if (!m_hThread) {
    WriteReportLogF("Midi %s Open %s", ShownPath(FileName()).c_str(), "スレッドを作成できません");
    return;
  }
  // The queue exists from the thread's birth; the first post goes through.
  while (!PostThreadMessage(m_dwThreadId, WM_APP, 0, 0)) Sleep(1);
  UINT device = MIDI_MAPPER;
  HMIDISTRM stream = nullptr;
  MMRESULT r = midiStreamOpen(&stream, &device, 1, m_dwThreadId, 0, CALLBACK_THREAD);
  if (r != MMSYSERR_NOERROR) {
    ReportError("Open", r);
    // m_hStream stays null, so IsOpen is false; the thread runs on until the destructor ends it.
    return;
  }
  MIDIPROPTIMEDIV division = {sizeof(division), TimeDivision()};
  r = midiStreamProperty(stream, &division, MIDIPROP_SET | MIDIPROP_TIMEDIV);
  if (r != MMSYSERR_NOERROR) ReportError("Property", r);
  // The callback thread is already running, so the shared fields change under the lock from here
  // on.
  std::lock_guard lock(m_Mutex);
  m_hStream = stream;
  m_nReadPos = kSmfImageHeaderSize;
  m_nCarriedDelta = 0;
  m_nState = kStopped;
  FillBuffer();
}

cMidiStream::~cMidiStream() {
  // Without the lock: the callback thread may need it to finish its message.
  if (m_hThread) {
    PostThreadMessage(m_dwThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
  }
  if (!m_hStream) return;
  // The reset makes the device give back queued buffers, which cannot be unprepared while it still
  // holds them.
  MMRESULT r = midiOutReset(m_hStream);
  if (r != MMSYSERR_NOERROR) ReportError("Reset", r);
  for (MIDIHDR& header : m_Headers) {
    if (!(header.dwFlags & MHDR_PREPARED)) continue;
    r = midiOutUnprepareHeader(m_hStream, &header, sizeof(MIDIHDR));
    if (r != MMSYSERR_NOERROR) ReportError("Unprepare", r);
  }
  r = midiStreamClose(m_hStream);
  if (r != MMSYSERR_NOERROR) ReportError("Close", r);
}

int cMidiStream::State() {
  std::lock_guard lock(m_Mutex);
  return m_nState;
}

int cMidiStream::HandledCallbacks() {
  std::lock_guard lock(m_Mutex);
  return m_nHandled;
}

void cMidiStream::Play(int loop) {
  std::lock_guard lock(m_Mutex);
  PlayLocked(loop);
}

void cMidiStream::Stop(int pause) {
  std::lock_guard lock(m_Mutex);
  StopLocked(pause);
}

// The caller holds m_Mutex. OnPosition comes here with the lock taken, where the public Play would
// block on it forever.
void cMidiStream::PlayLocked(int loop) {
  if (!HasImage() || !m_hStream) return;
  // Stored before the state check, so Play on a playing song changes looping without a restart.
  m_bLoop = loop;
  if (m_nState == kPlaying) return;
  MMRESULT r = midiStreamRestart(m_hStream);
  if (r != MMSYSERR_NOERROR) ReportError("Restart", r);
  int was = m_nState;
  m_nState = kPlaying;
  // Open and StopLocked have already tried to queue the first buffer, so a start from stopped adds
  // the second. After a pause the queue is kept as it was.
  if (was != kPaused) FillBuffer();
}

void cMidiStream::StopLocked(int pause) {
  if (!m_hStream) return;
  if (pause == 0) {
    MMRESULT r = midiStreamStop(m_hStream);
    if (r != MMSYSERR_NOERROR) ReportError("Stop", r);
    m_nState = kStopped;
    m_nReadPos = kSmfImageHeaderSize;
    m_nCarriedDelta = 0;
    // Queues the beginning of the song again, ready for the next start.
    FillBuffer();
  } else if (m_nState == kPlaying) {
    MMRESULT r = midiStreamPause(m_hStream);
    if (r != MMSYSERR_NOERROR) ReportError("Pause", r);
    m_nState = kPaused;
  }
}

void cMidiStream::OnPosition(const MIDIHDR* header) {
  std::lock_guard lock(m_Mutex);
  // The size test comes first so that the unsigned subtraction cannot wrap: with 24 bytes
  // recorded, offsets up to 12 pass.
  if (!m_hStream || header->dwBytesRecorded < 12 || header->dwOffset > header->dwBytesRecorded - 12)
    return;
  uint32_t event;
  memcpy(&event, header->lpData + header->dwOffset + 8, 4);
  // The top byte holds flags such as MEVT_F_CALLBACK and is masked off; 0x2FFF is the word the
  // encoder writes for the end of track.
  if ((event & 0xFFFFFF) == 0x2FFF) {
    // The end of the song: rewind, and play again when looping.
    StopLocked(0);
    if (m_bLoop) PlayLocked(m_bLoop);
  } else if (m_nReadPos < Image().size()) {
    FillBuffer();
  }
}

unsigned cMidiStream::CallbackThread(void* self) {
  auto* stream = static_cast<cMidiStream*>(self);
  MSG msg;
  // GetMessage gives 0 for WM_QUIT and -1 on an error; both end the thread.
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == MOM_POSITIONCB)
      stream->OnPosition(reinterpret_cast<const MIDIHDR*>(msg.lParam));
    if (msg.message == MOM_POSITIONCB || msg.message == MOM_DONE) {
      // OnPosition has released the lock by now; one thread cannot take a std::mutex twice.
      std::lock_guard lock(stream->m_Mutex);
      ++stream->m_nHandled;
    }
  }
  return 0;
}
