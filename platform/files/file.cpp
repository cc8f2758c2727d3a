// Opening files: a stdio stream behind the File interface. Only plain files
// are opened, without blocking, and a write never goes through a final link,
// symbolic or hard.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/safe_point.h"
#include "platform/files/file.h"
#include "platform/files/fs_internal.h"
#include "platform/files/std_file.h"

namespace plat {

// The position is counted along the reads: asking the stream for it costs a
// system call each time, and loaders ask before every count they read.
size_t StdFile::Read(void* dst, size_t n) {
  SafePoint();
  if (!f_) return 0;
  const size_t got = std::fread(dst, 1, n, f_);
  if (pos_ >= 0) pos_ += static_cast<int64_t>(got);
  return got;
}

bool StdFile::Write(const void* src, size_t n) {
  if (!f_ || !fs::WriteFits(n)) return false;
  written_ = true;
  pos_ = -1;
  return std::fwrite(src, 1, n, f_) == n;
}

bool StdFile::Seek(int64_t offset, SeekFrom from) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  pos_ = -1;
  return f_ && fseeko(f_, offset, kWhence[static_cast<int>(from)]) == 0;
}

int64_t StdFile::Tell() const {
  if (!f_) return -1;
  if (pos_ < 0) pos_ = ftello(f_);
  return pos_;
}

int64_t StdFile::Size() const {
  struct stat st;
  if (!f_) return -1;
  // A file only read keeps its size: it is asked once. Only written bytes need
  // flushing first; flushing a stream that only reads would drop its buffer,
  // and every read after it would go back to the file.
  if (!written_ && size_ >= 0) return size_;
  if (written_ && std::fflush(f_) != 0) return -1;
  const int64_t size = fstat(fileno(f_), &st) == 0 ? st.st_size : -1;
  if (!written_) size_ = size;
  return size;
}

bool StdFile::Flush() { return f_ && std::fflush(f_) == 0; }

bool StdFile::Close() {
  if (!f_) return true;
  bool ok = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok && !(written_ && fs::CloseFaults());
}

std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) {
  std::string native = fs::Resolve(path);
  if (native.empty()) return nullptr;
  const bool writing = mode != FileMode::Read;
  if (!writing) fs::BeforeRead(native);
  // Reading follows links; writing never follows a link at the end of the path.
  struct stat st;
  bool exists = (writing ? ::lstat(native.c_str(), &st) : ::stat(native.c_str(), &st)) == 0;
  if (exists && S_ISDIR(st.st_mode)) return nullptr;
  if (writing && exists && S_ISLNK(st.st_mode)) {
    fs::ReportRefusedWrite(native, "link");
    return nullptr;
  }
  if (writing && !fs::WriteAllowed(native)) return nullptr;
  // Only plain files: a pipe, a device or a socket could block or never end.
  if (exists && !S_ISREG(st.st_mode)) return nullptr;
  if (writing && exists && (st.st_mode & 0222) == 0) return nullptr;
  if (mode == FileMode::Create && !exists && fs::CreateFaults(native)) return nullptr;
  static const int kFlags[] = {O_RDONLY, O_RDWR, O_WRONLY | O_CREAT};
  int flags = kFlags[static_cast<int>(mode)] | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (writing) flags |= O_NOFOLLOW;
  int fd = ::open(native.c_str(), flags, 0666);
  if (mode == FileMode::Create) fs::DropParentListing(native);
  if (fd < 0) {
    if (writing && errno == ELOOP) fs::ReportRefusedWrite(native, "link");
    return nullptr;
  }
  // Checked again on what was opened, in case the entry changed meanwhile.
  // A file written in place must have no other name: through a hard link the
  // write would change a file elsewhere, as through a symbolic one.
  struct stat opened;
  const bool plain = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  if (plain && writing && opened.st_nlink > 1) {
    fs::ReportRefusedWrite(native, "link");
    ::close(fd);
    return nullptr;
  }
  if (!plain ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (mode == FileMode::Create && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  static const char* kModes[] = {"rb", "r+b", "wb"};
  std::FILE* f = ::fdopen(fd, kModes[static_cast<int>(mode)]);
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<StdFile>(f);
}

}  // namespace plat
