/*
 * Clamps start and length to the text, then copies that piece out.
 */
#include "foundation/mid_str.h"

std::string MidStr(const std::string& text, int start, int length) {
  const int size = static_cast<int>(text.size() < kMidStrBuffer ? text.size() : kMidStrBuffer - 1);
  if (start < 0) {
    // Start -2 with length 5 becomes start 0 with length 3.
    if (length >= 0) length += start;
    start = 0;
  }
  if (length < 0) length = size;
  if (start >= size || length == 0) return {};
  if (length > size - start) length = size - start;
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}
