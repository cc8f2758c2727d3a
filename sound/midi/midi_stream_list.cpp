/*
 * Keeps one stream player per slot, though Play deletes all of them before it makes a new one.
 */
#include "sound/midi/midi_stream_list.h"

#include <string>

#include "foundation/paths.h"

cMidiStreamList::~cMidiStreamList() { Clear(); }

void cMidiStreamList::SetSlots(int slots) {
  if (slots < 0) slots = 0;
  m_vStreams.resize(slots);
  m_vSlotData.resize(slots, 0);
}

int cMidiStreamList::Play(int slot, const char* fileName, int loop) {
  Stop(1);
  // This comes before the extension check, so a file that is not "mid" leaves every slot empty.
  for (auto& stream : m_vStreams) stream.reset();
  std::string ext;
  if (!GetExt(ext, fileName) || ext != "mid") return 0;
  std::unique_ptr<cMidiStream>& place = m_vStreams.At(slot);
  place = std::make_unique<cMidiStream>(fileName);
  // The constructor cannot return a failure, so a refused file shows here as a missing image.
  if (!place->HasImage()) return 0;
  place->Play(loop);
  return 1;
}

void cMidiStreamList::Stop(int pause) {
  for (auto& stream : m_vStreams)
    if (stream) stream->Stop(pause);
}

void cMidiStreamList::Clear() {
  for (auto& stream : m_vStreams) stream.reset();
}
