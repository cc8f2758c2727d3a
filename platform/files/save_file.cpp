// Saving through a temporary file in the target's folder, renamed over the
// target only when every write, the flush to disk and the close succeeded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/file.h"
#include "platform/files/fs_internal.h"
#include "platform/files/old_file_keeper.h"
#include "platform/files/std_file.h"

namespace plat {
namespace {

// Temporary files are named <target>.saving-<process id>-<number>.
constexpr const char* kSavingMark = ".saving-";

// The rename is on disk only once the folder is: a power cut after it loses nothing.
void SyncFolderOf(const std::string& native) {
  size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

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
  bool Flush() override { return file_.Flush(); }
  bool Commit() override {
    if (committed_) return true;
    if (!Flushed()) return false;
    if (HoldsTheTargetsBytes()) return LeaveTheTarget();
    return OnDisk() && Replace();
  }

  KeepingCommit CommitKeepingOld(const AsideNames& asideName, std::string& oldFileAside) override {
    oldFileAside.clear();
    if (committed_) return KeepingCommit::Saved;
    if (!Flushed() || !OnDisk()) return KeepingCommit::Failed;
    // The first free aside name is the first the old file can take: a name
    // is taken only where nothing has it, so no other process comes between.
    fs::OldFileKeeper old(target_);
    std::string name, aside;
    using Result = fs::OldFileKeeper::Result;
    Result result = Result::Taken;
    for (int n = 1; n <= 999 && result == Result::Taken; ++n) {
      name = asideName(n);
      aside = fs::Resolve(name);
      result = aside.empty() ? Result::Failed : old.KeepAs(aside);
    }
    // Only the target's own absence leaves nothing to keep; any other failure
    // of the set-aside fails the save, and the old file stays as it was.
    if (result == Result::Gone) return Replace() ? KeepingCommit::Saved : KeepingCommit::Failed;
    if (result != Result::Kept) {
      failed_ = true;
      return KeepingCommit::OldNotKept;
    }
    fs::AfterNameChange(aside);
    if (Replace()) {
      oldFileAside = name;
      return KeepingCommit::Saved;
    }
    // The new file did not take the target's place: the old one gets its
    // own name back alone, or, where it cannot, the caller learns where it is.
    if (!old.PutBack()) oldFileAside = name;
    return KeepingCommit::Failed;
  }

 private:
  // True when every write succeeded and the stream's buffer went to the file.
  bool Flushed() {
    if (failed_ || !file_.stream() || std::fflush(file_.stream()) != 0) {
      failed_ = true;
      file_.Close();
      return false;
    }
    return true;
  }

  // Syncs and closes the written file; false (the save failed) when either failed.
  bool OnDisk() {
    bool ok = ::fsync(fileno(file_.stream())) == 0;
    ok = file_.Close() && ok;
    failed_ = !ok;
    return ok;
  }

  // Renames the written file over the target.
  bool Replace() {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      failed_ = true;
      return false;
    }
    fs::DropParentListing(target_);
    committed_ = true;
    fs::AfterNameChange(target_);
    SyncFolderOf(target_);
    return true;
  }

  // True when the target is a plain file of its own (no other name links to
  // it) that already holds exactly the bytes written.
  bool HoldsTheTargetsBytes() {
    const int fd = fileno(file_.stream());
    struct stat written, target;
    if (::fstat(fd, &written) != 0 || ::lstat(target_.c_str(), &target) != 0) return false;
    if (!S_ISREG(target.st_mode) || target.st_nlink != 1 || target.st_size != written.st_size) return false;
    const int old = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (old < 0) return false;
    bool same = true;
    char a[4096], b[4096];
    for (off_t at = 0; same && at < written.st_size;) {
      const ssize_t n = ::pread(fd, a, sizeof a, at);
      same = n > 0 && ::pread(old, b, size_t(n), at) == n && std::memcmp(a, b, size_t(n)) == 0;
      at += n > 0 ? n : 0;
    }
    ::close(old);
    return same;
  }

  // A save that changes nothing leaves the file as it is: no flush to disk,
  // no rename (a player's files are saved at every close, mostly unchanged).
  // The close of the written copy still tells a failure.
  bool LeaveTheTarget() {
    const bool closed = file_.Close();
    ::unlink(temp_.c_str());
    fs::DropParentListing(temp_);
    if (!closed) {
      failed_ = true;
      return false;
    }
    committed_ = true;
    return true;
  }

  std::string target_, temp_;
  StdFile file_;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace

namespace {

std::unique_ptr<SaveFile> StartSave(const std::string& path, bool keepOld) {
  std::string native = fs::Resolve(path);
  if (native.empty()) return nullptr;
  struct stat st;
  // A link in the target's place is replaced by the rename, never written through.
  bool exists = ::lstat(native.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
  const bool writable = exists && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
  // Opening for writing fails on a read-only file and on a folder: a player
  // marks a file read-only to keep it, and the save must then report failure.
  // A save that keeps the old file under another name writes nothing over it.
  if (exists && !keepOld && (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0)) return nullptr;
  if (!fs::WriteAllowed(native)) return nullptr;
  if (fs::CreateFaults(native)) return nullptr;
  std::string temp;
  const int fd = fs::CreateSavingFile(native, temp);
  if (fd < 0) return nullptr;
  if (exists && (writable || !keepOld)) ::fchmod(fd, st.st_mode & 07777);  // the saved file keeps the old one's modes
  std::FILE* f = ::fdopen(fd, "w+b");
  fs::DropParentListing(temp);
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  return std::make_unique<StdSaveFile>(native, temp, f);
}

}  // namespace

namespace fs {

int CreateSavingFile(const std::string& native, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = native + kSavingMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace fs

std::unique_ptr<SaveFile> BeginSave(const std::string& path) { return StartSave(path, false); }

std::unique_ptr<SaveFile> BeginSaveKeepingOld(const std::string& path) { return StartSave(path, true); }

}  // namespace plat
