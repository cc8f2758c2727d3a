// Inside the MIDI stream device: the open streams and the default output.
#pragma once

#include <vector>

#include "platform/midi/stream_object.h"

namespace plat {

// The open streams (with the device lock held).
std::vector<MidiStreamObject*>& OpenStreams();
bool IsOpenStream(HMIDISTRM stream);
// The synthesizer's output, or null when there is none.
MidiOutput* DefaultMidiOutput();

}  // namespace plat
