// Stdio-backed files. Path resolution lives in ToNativePath.
#include "platform/files/file.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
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

class StdSaveFile : public SaveFile {
 public:
  StdSaveFile(std::string target, std::string temp, std::FILE* f)
      : target_(std::move(target)), temp_(std::move(temp)), file_(f) {}
  ~StdSaveFile() override {
    if (!committed_) {
      file_.Close();
      ::unlink(temp_.c_str());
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
  bool Close() override { return true; }
  bool Commit() override {
    if (committed_) return true;
    bool ok = !failed_ && file_.Close();
    if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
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
  std::string native = ToNativePath(path);
  if (::access(native.c_str(), F_OK) == 0 && ::access(native.c_str(), W_OK) != 0) return nullptr;
  std::string temp = native + ".saving-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) {
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  return std::make_unique<StdSaveFile>(native, temp, f);
}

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
