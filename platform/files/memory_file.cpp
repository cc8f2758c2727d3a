// The in-memory file: a copy of the bytes and a read position.
#include "platform/files/memory_file.h"

#include <cstring>

#include "platform/core/safe_point.h"

namespace plat {
namespace {

class MemoryFile : public File {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Read(void* dst, size_t n) override {
    SafePoint();
    if (closed_ || pos_ >= Size()) return 0;
    const size_t left = static_cast<size_t>(Size() - pos_);
    if (n > left) n = left;
    if (n) std::memcpy(dst, bytes_.data() + pos_, n);
    pos_ += static_cast<int64_t>(n);
    return n;
  }
  bool Write(const void*, size_t) override { return false; }
  // As with a file on disk, a position past the end is allowed (reads there
  // give nothing); a position before the start is refused.
  bool Seek(int64_t offset, SeekFrom from) override {
    if (closed_) return false;
    const int64_t base = from == SeekFrom::Begin ? 0 : from == SeekFrom::Current ? pos_ : Size();
    if (offset < -base) return false;
    if (offset > 0 && base > INT64_MAX - offset) return false;
    pos_ = base + offset;
    return true;
  }
  int64_t Tell() const override { return closed_ ? -1 : pos_; }
  int64_t Size() const override { return closed_ ? -1 : static_cast<int64_t>(bytes_.size()); }
  bool Close() override {
    closed_ = true;
    return true;
  }
  // Nothing is buffered: the bytes are the file.
  bool Flush() override { return !closed_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<File> OpenMemoryFile(std::vector<uint8_t> bytes) {
  return std::make_unique<MemoryFile>(std::move(bytes));
}

std::unique_ptr<File> OpenMemoryFile(const uint8_t* data, size_t size) {
  return OpenMemoryFile(std::vector<uint8_t>(data, data + size));
}

}  // namespace plat
