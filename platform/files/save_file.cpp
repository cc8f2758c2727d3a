// Saving through a temporary file in the target's folder, renamed over the
// target only when every write, the flush to disk and the close succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"
#include "platform/files/std_file.h"

namespace plat {
namespace {

class StdSaveFile : public SaveFile {
 public:
  StdSaveFile(std::string target, std::string temp, std::FILE* f)
      : target_(std::move(target)), temp_(std::move(temp)), file_(f) {}
  ~StdSaveFile() override {
    if (!committed_) {
      file_.Close();
      ::unlink(temp_.c_str());
      fs::DropParentListing(temp_);
    }
  }
  size_t Read(void* dst, size_t n) override { return file_.Read(dst, n); }
  bool Write(const void* src, size_t n) override {
    bool ok = file_.Write(src, n);
    failed_ = failed_ || !ok;
    return ok;
  }
  bool Seek(int64_t offset, SeekFrom from) override { return file_.Seek(offset, from); }
  int64_t Tell() const override { return file_.Tell(); }
  int64_t Size() const override { return file_.Size(); }
  // The file is closed by Commit; closing alone saves nothing.
  bool Close() override { return true; }
  bool Commit() override {
    if (committed_) return true;
    if (failed_ || !file_.stream()) {
      file_.Close();
      return false;
    }
    bool ok = std::fflush(file_.stream()) == 0 && ::fsync(fileno(file_.stream())) == 0;
    ok = file_.Close() && ok;
    if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) {
      failed_ = true;
      return false;
    }
    fs::DropParentListing(target_);
    committed_ = true;
    return true;
  }

 private:
  std::string target_, temp_;
  StdFile file_;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<SaveFile> BeginSave(const std::string& path) {
  std::string native = fs::Resolve(path);
  if (native.empty()) return nullptr;
  struct stat st;
  bool exists = ::stat(native.c_str(), &st) == 0;
  // The original's open for writing failed on a read-only file and on a folder.
  if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0)) return nullptr;
  if (fs::CreateFaults()) return nullptr;
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = native + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  if (exists) ::fchmod(fd, st.st_mode & 07777);   // the saved file keeps the old one's modes
  std::FILE* f = ::fdopen(fd, "w+b");
  fs::DropParentListing(temp);
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  return std::make_unique<StdSaveFile>(native, temp, f);
}

}  // namespace plat
