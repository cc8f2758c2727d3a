// The zeroed bytes of a surface's pixels. A large block is mapped from the
// system, whose fresh pages read as zero and take memory only once written,
// so a surface that a load fills at once, or that is never drawn, is not
// cleared first; a small one comes zeroed from the heap. A whole-block fill
// asked for before anyone has seen the bytes is kept as a value and written
// when they are first reached: a surface cleared when made and drawn only
// later (or never) takes no memory, and no time, until then.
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

  uint8_t* data() { return Reached(); }
  const uint8_t* data() const { return Reached(); }
  size_t size() const { return m_size; }
  void swap(PixelBlock& other) noexcept;
  // Fills every byte with the value's low `bytes` bytes (1, 2 or 4, in
  // memory order) when nobody has reached the bytes yet, by keeping the value
  // until then; false (nothing done) once they have been reached.
  bool FillLater(uint32_t value, int bytes);

  // Blocks from this size on are mapped; under AddressSanitizer none is, so
  // that it watches every surface's bounds.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr size_t kMapFrom = SIZE_MAX;
#else
  static constexpr size_t kMapFrom = 256 * 1024;
#endif

 private:
  uint8_t* Reached() const {
    if (m_unreached) Reach();
    return m_data;
  }
  void Reach() const;

  uint8_t* m_data = nullptr;
  size_t m_size = 0;
  bool m_mapped = false;
  // Nobody has had the address yet; m_fillBytes > 0: the fill to write first.
  mutable bool m_unreached = true;
  mutable int m_fillBytes = 0;
  mutable uint32_t m_fill = 0;
};

}  // namespace plat
