// The multimedia library's MIDI stream device, as the game's stream player
// calls it: open with a time division, queue buffers of stream events (short
// messages, tempo changes, long messages, no-ops, each with an optional
// callback flag), restart, pause, stop, reset and close; buffer-done and
// position callbacks go to a thread (posted thread messages) or a function.
//
// Events are scheduled sample-accurately inside the audio render: a stream's
// clock is the audio clock, so the delta times of a buffer reach the output
// exactly, with no drift across buffers or tempo changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/types.h"

namespace plat {

struct MidiStreamObject;
using HMIDISTRM = MidiStreamObject*;
using MMRESULT = UINT;

// Results (the library's values).
inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT MIDIERR_UNPREPARED = 64;
inline constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

inline constexpr UINT MIDI_MAPPER = 0xFFFFFFFFu;

// Callback kinds of midiStreamOpen.
inline constexpr DWORD CALLBACK_NULL = 0x00000;
inline constexpr DWORD CALLBACK_THREAD = 0x20000;
inline constexpr DWORD CALLBACK_FUNCTION = 0x30000;
// A callback function is called from inside the audio render with the audio
// lock held: it must only record or post, never call back into the device
// from another thread and wait.
using MIDI_STREAM_CALLBACK = void (*)(HMIDISTRM stream, UINT message, uintptr_t instance,
                                      uintptr_t param1, uintptr_t param2);

// Callback messages: (stream, header) as (wParam, lParam) of a thread message.
inline constexpr UINT MOM_OPEN = 0x3C7;
inline constexpr UINT MOM_CLOSE = 0x3C8;
inline constexpr UINT MOM_DONE = 0x3C9;
inline constexpr UINT MOM_POSITIONCB = 0x3CA;

// Header flags.
inline constexpr DWORD MHDR_DONE = 0x1;
inline constexpr DWORD MHDR_PREPARED = 0x2;
inline constexpr DWORD MHDR_INQUEUE = 0x4;
inline constexpr DWORD MHDR_ISSTRM = 0x8;

// Stream events: {delta ticks, stream id, event word}, 12 bytes; a long event
// is followed by its parameter bytes, padded to a multiple of 4.
inline constexpr DWORD MEVT_F_SHORT = 0x00000000;
inline constexpr DWORD MEVT_F_LONG = 0x80000000;
inline constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
inline constexpr uint8_t MEVT_SHORTMSG = 0x00;
inline constexpr uint8_t MEVT_TEMPO = 0x01;
inline constexpr uint8_t MEVT_NOP = 0x02;
inline constexpr uint8_t MEVT_LONGMSG = 0x80;
inline constexpr uint8_t MEVT_COMMENT = 0x82;
inline constexpr uint8_t MEVT_VERSION = 0x84;

struct MIDIEVENT {
  DWORD dwDeltaTime;
  DWORD dwStreamID;
  DWORD dwEvent;
  DWORD dwParms[1];
};

struct MIDIHDR {
  char* lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  uintptr_t dwUser;
  DWORD dwFlags;
  MIDIHDR* lpNext;
  uintptr_t reserved;
  DWORD dwOffset;  // of the event whose callback was reported last
  uintptr_t dwReserved[8];
};

// Properties.
inline constexpr DWORD MIDIPROP_SET = 0x80000000;
inline constexpr DWORD MIDIPROP_GET = 0x40000000;
inline constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
inline constexpr DWORD MIDIPROP_TEMPO = 0x00000002;
struct MIDIPROPTIMEDIV {
  DWORD cbStruct;
  DWORD dwTimeDiv;
};
struct MIDIPROPTEMPO {
  DWORD cbStruct;
  DWORD dwTempo;
};

// Opens a stream on the MIDI output (one stream; device MIDI_MAPPER or 0). The
// stream starts paused with 96 ticks per quarter note and 500000 microseconds
// per quarter note. callback is a thread id or a MIDI_STREAM_CALLBACK.
MMRESULT midiStreamOpen(HMIDISTRM* stream, UINT* deviceId, DWORD streams, uintptr_t callback,
                        uintptr_t instance, DWORD flags);
// Fails with MIDIERR_STILLPLAYING while buffers are queued.
MMRESULT midiStreamClose(HMIDISTRM stream);
MMRESULT midiStreamProperty(HMIDISTRM stream, void* property, DWORD flags);
MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header, UINT headerSize);
MMRESULT midiStreamRestart(HMIDISTRM stream);
MMRESULT midiStreamPause(HMIDISTRM stream);
// Silences every note, hands every queued buffer back (done), rewinds to tick 0
// and pauses.
MMRESULT midiStreamStop(HMIDISTRM stream);
// As midiStreamStop, on a stream handle used as an output handle.
MMRESULT midiOutReset(HMIDISTRM stream);
MMRESULT midiOutPrepareHeader(HMIDISTRM stream, MIDIHDR* header, UINT headerSize);
MMRESULT midiOutUnprepareHeader(HMIDISTRM stream, MIDIHDR* header, UINT headerSize);
// The text of a result; false (and an empty text) for an unknown one.
BOOL mciGetErrorStringA(MMRESULT error, char* text, UINT size);

}  // namespace plat
