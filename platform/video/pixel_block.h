// The zeroed bytes of a surface's pixels. A large block is mapped from the
// system, whose fresh pages read as zero and take memory only once written,
// so a surface that a load fills at once, or that is never drawn, is not
// cleared first; a small one comes zeroed from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

class PixelBlock {
 public:
  PixelBlock() = default;
  // Mapped when size >= mapFrom.
  explicit PixelBlock(size_t size, size_t mapFrom = kMapFrom);
  ~PixelBlock();
  PixelBlock(const PixelBlock& other);
  PixelBlock(PixelBlock&& other) noexcept { swap(other); }
  PixelBlock& operator=(PixelBlock other) noexcept {
    swap(other);
    return *this;
  }

  uint8_t* data() { return m_data; }
  const uint8_t* data() const { return m_data; }
  size_t size() const { return m_size; }
  void swap(PixelBlock& other) noexcept;

  // Blocks from this size on are mapped; under AddressSanitizer none is, so
  // that it watches every surface's bounds.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr size_t kMapFrom = SIZE_MAX;
#else
  static constexpr size_t kMapFrom = 256 * 1024;
#endif

 private:
  uint8_t* m_data = nullptr;
  size_t m_size = 0;
  bool m_mapped = false;
};

}  // namespace plat
