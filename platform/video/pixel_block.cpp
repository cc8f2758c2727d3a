#include "platform/video/pixel_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace plat {

PixelBlock::PixelBlock(size_t size, size_t mapFrom) : m_size(size) {
  if (size == 0) return;
  if (size >= mapFrom) {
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
  if (m_size) std::memcpy(m_data, other.m_data, m_size);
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
}

}  // namespace plat
