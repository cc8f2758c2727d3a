// Writing the builder's files: a project-relative name ("bmp\\Title.bmp") under a
// project folder, with the folders on the way made as needed.
#pragma once

#include <filesystem>
#include <string>

namespace builder {

// The native path of a project-relative name ('\\' separators) under root.
std::filesystem::path ProjectPath(const std::filesystem::path& root, const std::string& name);

// Writes the bytes, making the folders; throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Little-endian and big-endian byte builders for the file formats.
struct ByteWriter {
  std::string data;
  ByteWriter& Str(const std::string& s) { data += s; return *this; }
  ByteWriter& U8(unsigned v) { data += static_cast<char>(v & 0xFF); return *this; }
  ByteWriter& Le16(unsigned v) { return U8(v).U8(v >> 8); }
  ByteWriter& Le32(unsigned v) { return Le16(v & 0xFFFF).Le16(v >> 16); }
  ByteWriter& Be16(unsigned v) { return U8(v >> 8).U8(v); }
  ByteWriter& Be32(unsigned v) { return Be16(v >> 16).Be16(v & 0xFFFF); }
};

}  // namespace builder
