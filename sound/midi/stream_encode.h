// Stream records of the MIDI stream device, encoded from a merged image
// (sound/midi/smf.h): each record is a delta time, a zero stream id and an
// event word, followed for a long message by its bytes padded to 4. A
// buffer's last record asks the device for a callback when it has played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where encoding stands in an image: the next event's delta time, and the
// ticks of events passed over that made no record (they go to the next one).
struct cStreamCursor {
  size_t pos = 0;
  uint64_t carriedDelta = 0;
};

// Encodes records from the cursor into out (capacity bytes, zeroed first)
// until the buffer is full, the end-of-track record is written or the image
// ends; returns the bytes written and advances the cursor. The cursor always
// advances while it is inside the image: a record too big for any buffer is
// passed over, and a damaged tail moves it to the end.
uint32_t EncodeStreamBuffer(const std::vector<uint8_t>& image, cStreamCursor* cursor, uint8_t* out,
                            uint32_t capacity);
