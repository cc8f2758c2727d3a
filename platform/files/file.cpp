// Opening files: a stdio stream behind the File interface.
#include <sys/stat.h>

#include "platform/core/safe_point.h"
#include "platform/files/file.h"
#include "platform/files/fs_internal.h"
#include "platform/files/std_file.h"

namespace plat {

size_t StdFile::Read(void* dst, size_t n) {
  SafePoint();
  return f_ ? std::fread(dst, 1, n, f_) : 0;
}

bool StdFile::Write(const void* src, size_t n) {
  if (!f_ || !fs::WriteFits(n)) return false;
  written_ = true;
  return std::fwrite(src, 1, n, f_) == n;
}

bool StdFile::Seek(int64_t offset, SeekFrom from) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return f_ && fseeko(f_, offset, kWhence[static_cast<int>(from)]) == 0;
}

int64_t StdFile::Tell() const { return f_ ? ftello(f_) : -1; }

int64_t StdFile::Size() const {
  struct stat st;
  if (!f_ || std::fflush(f_) != 0) return -1;
  return fstat(fileno(f_), &st) == 0 ? st.st_size : -1;
}

bool StdFile::Close() {
  if (!f_) return true;
  bool ok = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok && !(written_ && fs::CloseFaults());
}

std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) {
  static const char* kModes[] = {"rb", "r+b", "wb"};
  std::string native = fs::Resolve(path);
  if (native.empty()) return nullptr;
  struct stat st;
  bool exists = ::stat(native.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return nullptr;
  if (mode != FileMode::Read && exists && (st.st_mode & 0222) == 0) return nullptr;
  if (mode == FileMode::Create && !exists && fs::CreateFaults()) return nullptr;
  std::FILE* f = std::fopen(native.c_str(), kModes[static_cast<int>(mode)]);
  if (mode == FileMode::Create) fs::DropParentListing(native);
  if (!f) return nullptr;
  return std::make_unique<StdFile>(f);
}

}  // namespace plat
