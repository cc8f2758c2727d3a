// Stdio-backed files. Path resolution lives in ToNativePath.
#include "platform/files/file.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

class StdFile : public File {
 public:
  explicit StdFile(std::FILE* f) : f_(f) {}
  ~StdFile() override { Close(); }
  size_t Read(void* dst, size_t n) override { return f_ ? std::fread(dst, 1, n, f_) : 0; }
  bool Write(const void* src, size_t n) override {
    return f_ && std::fwrite(src, 1, n, f_) == n;
  }
  bool Seek(int64_t offset, SeekFrom from) override {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return f_ && fseeko(f_, offset, kWhence[static_cast<int>(from)]) == 0;
  }
  int64_t Tell() const override { return f_ ? ftello(f_) : -1; }
  int64_t Size() const override {
    struct stat st;
    return f_ && fstat(fileno(f_), &st) == 0 ? st.st_size : -1;
  }
  bool Close() override {
    if (!f_) return true;
    bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    return ok;
  }

 private:
  std::FILE* f_;
};

}  // namespace

std::string ToNativePath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string FromNativePath(const std::string& native) { return native; }

std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) {
  static const char* kModes[] = {"rb", "r+b", "wb"};
  std::string native = ToNativePath(path);
  struct stat st;
  if (stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  std::FILE* f = std::fopen(native.c_str(), kModes[static_cast<int>(mode)]);
  if (!f) return nullptr;
  return std::make_unique<StdFile>(f);
}

}  // namespace plat
