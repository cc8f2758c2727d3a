/*
 * Checks callers' requests and turns them into changes of a MidiStreamObject, which does the
 * timing and sending itself. Calls on an open stream take the device lock and look the handle up
 * in OpenStreams before touching it. A buffer goes through prepare, midiStreamOut and, once handed
 * back, unprepare; the flags in its header record where it stands. A new stream is paused, so
 * queued buffers wait for midiStreamRestart.
 */
#include "platform/midi/midi_stream.h"

#include <algorithm>
#include <cstdio>

#include "platform/midi/stream_list.h"

namespace plat {

std::vector<MidiStreamObject*>& OpenStreams() {
  static std::vector<MidiStreamObject*> streams;
  return streams;
}

bool IsOpenStream(HMIDISTRM stream) {
  auto& all = OpenStreams();
  // Compares the pointer only, so a closed handle can be tested without reading freed memory.
  return stream && std::find(all.begin(), all.end(), stream) != all.end();
}

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool ValidHeader(const MIDIHDR* h, UINT size) {
  return h && size >= sizeof(MIDIHDR) && (h->lpData || h->dwBufferLength == 0);
}

}  // namespace

MMRESULT midiStreamOpen(HMIDISTRM* stream, UINT* deviceId, DWORD streams, uintptr_t callback,
                        uintptr_t instance, DWORD flags) {
  if (!stream) return MMSYSERR_INVALPARAM;
  *stream = nullptr;
  if (streams != 1) return MMSYSERR_INVALPARAM;
  if (deviceId && *deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
  DWORD kind = flags & 0x70000;
  if (kind != CALLBACK_NULL && kind != CALLBACK_THREAD && kind != CALLBACK_FUNCTION)
    return MMSYSERR_INVALFLAG;
  Lock lock(MidiStreamMutex());
  MidiOutput* output = GetMidiStreamOutput();
  if (!output) return MMSYSERR_NODRIVER;
  auto* s = new MidiStreamObject();
  // Fixed for the stream's life: a later SetMidiStreamOutput affects only streams opened after it.
  s->output = output;
  s->callbackKind = kind;
  s->callback = callback;
  s->instance = instance;
  OpenStreams().push_back(s);
  *stream = s;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamClose(HMIDISTRM stream) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  if (!stream->queue.empty()) return MIDIERR_STILLPLAYING;
  auto& all = OpenStreams();
  all.erase(std::find(all.begin(), all.end(), stream));
  delete stream;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM stream, void* property, DWORD flags) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  bool set = flags & MIDIPROP_SET, get = flags & MIDIPROP_GET;
  DWORD which = flags & ~(MIDIPROP_SET | MIDIPROP_GET);
  // Equal means that both or neither of set and get was asked for; exactly one is required.
  if (set == get || (which != MIDIPROP_TIMEDIV && which != MIDIPROP_TEMPO))
    return MMSYSERR_INVALFLAG;
  // Both property records are {size, value}.
  auto* record = static_cast<MIDIPROPTEMPO*>(property);
  if (!record || record->cbStruct < sizeof(MIDIPROPTEMPO)) return MMSYSERR_INVALPARAM;
  DWORD& value = which == MIDIPROP_TIMEDIV ? stream->timeDiv : stream->tempo;
  if (get) {
    record->dwTempo = value;
  } else {
    if (record->dwTempo == 0 || record->dwTempo > (which == MIDIPROP_TEMPO ? 0xFFFFFFu : 0xFFFFu))
      return MMSYSERR_INVALPARAM;
    value = record->dwTempo;
    // Ticks count anew in the new unit.
    stream->last.fraction = 0;
    // The pending due time was worked out in the old unit, so it is dropped and ScheduleNext
    // counts again from the last event. At 96 ticks a quarter, lowering the tempo value from
    // 500000 to 250000 cuts a tick from 250 to 125 samples, so an event 10 ticks after sample 0
    // moves from 2500 to 1250.
    stream->haveNext = false;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDISTRM stream, MIDIHDR* header, UINT headerSize) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
  header->dwFlags |= MHDR_PREPARED | MHDR_ISSTRM;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDISTRM stream, MIDIHDR* header, UINT headerSize) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  if (!ValidHeader(header, headerSize)) return MMSYSERR_INVALPARAM;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~(MHDR_PREPARED | MHDR_ISSTRM);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header, UINT headerSize) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  // Events are made of 4-byte words, hence the multiple of 4. Zero recorded bytes pass, and a
  // running stream hands such a buffer back as done without sending anything.
  if (!ValidHeader(header, headerSize) || header->dwBytesRecorded > header->dwBufferLength ||
      header->dwBytesRecorded % 4 != 0)
    return MMSYSERR_INVALPARAM;
  if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
  // Only the pointer is queued: header and data must stay in place until MHDR_DONE is set.
  stream->queue.push_back(header);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamRestart(HMIDISTRM stream) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  // The stream's clock stood still during the pause, so a pending event keeps its remaining wait.
  stream->running = true;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM stream) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  // A stream already paused sends nothing again. For channel 3 the message is 0x7BB3: status 0xB3,
  // controller 123 (all notes off), value 0.
  if (stream->running) {
    // Held notes would sound on through the pause.
    for (uint32_t ch = 0; ch < 16; ++ch) stream->output->ShortMessage(0xB0 | ch | 123 << 8);
  }
  stream->running = false;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamStop(HMIDISTRM stream) {
  Lock lock(MidiStreamMutex());
  if (!IsOpenStream(stream)) return MMSYSERR_INVALHANDLE;
  // Flush posts MOM_DONE for each queued buffer and puts the tempo back to 500000, but leaves the
  // time division as set.
  stream->Flush();
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDISTRM stream) { return midiStreamStop(stream); }

BOOL mciGetErrorStringA(MMRESULT error, char* text, UINT size) {
  static const struct {
    MMRESULT code;
    const char* text;
  } texts[] = {
      {MMSYSERR_NOERROR, "The command completed successfully."},
      {MMSYSERR_ERROR, "An unspecified error occurred."},
      {MMSYSERR_BADDEVICEID, "The MIDI device id is out of range."},
      {MMSYSERR_INVALHANDLE, "The MIDI stream handle is invalid."},
      {MMSYSERR_NODRIVER, "No MIDI synthesizer is available."},
      {MMSYSERR_NOMEM, "There is not enough memory."},
      {MMSYSERR_INVALFLAG, "An invalid flag was passed."},
      {MMSYSERR_INVALPARAM, "An invalid parameter was passed."},
      {MIDIERR_UNPREPARED, "The buffer header has not been prepared."},
      {MIDIERR_STILLPLAYING, "The buffer is still queued on the MIDI stream."},
  };
  if (!text || size == 0) return 0;
  text[0] = '\0';
  for (const auto& t : texts) {
    if (t.code != error) continue;
    // Cuts a long text to fit: for MMSYSERR_NOERROR, size 8 gives "The com" and the terminator.
    snprintf(text, size, "%s", t.text);
    return 1;
  }
  return 0;
}

}  // namespace plat
