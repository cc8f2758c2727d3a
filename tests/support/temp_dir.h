// A fresh folder for one test, removed afterwards. With ChangeInto, the test
// runs inside it (each test runs in a process of its own under ctest).
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Makes the folder the current one until the object is destroyed.
  void ChangeInto();

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Whole contents of a file as bytes (empty when missing).
std::string ReadAll(const std::filesystem::path& file);
// Writes bytes to a file, creating folders on the way.
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testing_support
