/*
 * Owns a surface's zeroed bytes and puts off a whole-block fill until someone asks for their
 * address. The first data() call writes the pending fill; after that FillLater refuses, and the
 * caller has to write the bytes itself.
 */
#include "platform/video/pixel_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace plat {

PixelBlock::PixelBlock(size_t size, size_t mapFrom) : m_size(size) {
  if (size == 0) return;
  if (size >= mapFrom) {
    // A failed mapping falls through to the heap; m_mapped tells the destructor which release to
    // use.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      m_data = static_cast<uint8_t*>(p);
      m_mapped = true;
      return;
    }
  }
  m_data = static_cast<uint8_t*>(std::calloc(size, 1));
  if (!m_data) throw std::bad_alloc();
}

PixelBlock::PixelBlock(const PixelBlock& other) : PixelBlock(other.m_size) {
  // Reading the source counts as reaching it, so its pending fill is written first.
  if (m_size) std::memcpy(data(), other.data(), m_size);
}

PixelBlock::~PixelBlock() {
  if (m_mapped)
    munmap(m_data, m_size);
  else
    std::free(m_data);
}

void PixelBlock::swap(PixelBlock& other) noexcept {
  std::swap(m_data, other.m_data);
  std::swap(m_size, other.m_size);
  std::swap(m_mapped, other.m_mapped);
  std::swap(m_unreached, other.m_unreached);
  std::swap(m_fillBytes, other.m_fillBytes);
  std::swap(m_fill, other.m_fill);
}

bool PixelBlock::FillLater(uint32_t value, int bytes) {
  if (!m_unreached || (bytes != 1 && bytes != 2 && bytes != 4)) return false;
  // Four bytes are a case apart because shifting a 32-bit value by 32 is undefined.
  const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  m_fill = value & mask;
  m_fillBytes = m_fill == 0 ? 0 : bytes;  // the bytes are zero already
  return true;
}

void PixelBlock::Reach() const {
  m_unreached = false;
  if (m_fillBytes == 0) return;
  uint8_t pattern[4];
  std::memcpy(pattern, &m_fill, 4);
  const size_t n = size_t(m_fillBytes);
  const size_t first = std::min(m_size, n * 16);
  for (size_t i = 0; i < first; ++i) m_data[i] = pattern[i % n];
  // Doubling copies of the pattern already written.
  for (size_t done = first; done < m_size;) {
    // For 100 bytes of a 2-byte value, 32 are written singly, then 32 and 36 are copied. Each copy
    // starts after whole patterns, which keeps it in step.
    const size_t chunk = std::min(done, m_size - done);
    std::memcpy(m_data + done, m_data, chunk);
    done += chunk;
  }
  m_fillBytes = 0;
}

}  // namespace plat
