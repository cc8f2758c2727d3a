// The stdio stream behind plat::File, shared by opened and saved files.
#pragma once

#include <cstdio>

#include "platform/files/file.h"

namespace plat {

class StdFile : public File {
 public:
  explicit StdFile(std::FILE* f) : f_(f) {}
  ~StdFile() override { Close(); }
  size_t Read(void* dst, size_t n) override;
  bool Write(const void* src, size_t n) override;
  bool Seek(int64_t offset, SeekFrom from) override;
  int64_t Tell() const override;
  int64_t Size() const override;
  bool Close() override;
  bool Flush() override;
  std::FILE* stream() const { return f_; }

 private:
  std::FILE* f_;
  bool written_ = false;
  // The stream's position while only reads moved it; -1 when it must be asked.
  mutable int64_t pos_ = -1;
  // The size of a file not written through this stream, once asked; -1 before.
  mutable int64_t size_ = -1;
};

}  // namespace plat
