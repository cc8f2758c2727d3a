/*
 * Maps project-relative names to native paths and writes whole files, replacing earlier contents.
 */
#include "tools/builder/media/files.h"

#include <fstream>
#include <stdexcept>

namespace builder {

std::filesystem::path ProjectPath(const std::filesystem::path& root, const std::string& name) {
  std::string native = name;
  for (char& c : native)
    if (c == '\\') c = '/';
  return root / native;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The error is not examined here, since a missing folder makes the open below fail.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches late write errors.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace builder
