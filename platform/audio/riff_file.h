// RIFF files read the way the multimedia I/O functions read them: descend into
// the RIFF chunk of a form type, then into sub-chunks by id, reading inside the
// current chunk only. Chunk sizes are trusted only as far as the file (and the
// enclosing chunk) goes; odd-sized chunks are followed by a pad byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/file.h"

namespace plat {

class RiffFile {
 public:
  // Opens a file through the file layer; false when it cannot be opened.
  bool Open(const std::string& path);
  // Descends into the top-level "RIFF" chunk when its form type is formType (4 chars).
  bool DescendRiff(const char* formType);
  // Descends into the first sub-chunk of the RIFF chunk with this id (4 chars).
  bool Descend(const char* id);
  // Leaves the current sub-chunk.
  void Ascend();
  // The size the current chunk declares, and how many of its bytes the file holds.
  uint32_t DeclaredSize() const { return m_nDeclared; }
  uint32_t AvailableSize() const { return static_cast<uint32_t>(m_nChunkEnd - m_nChunkStart); }
  // Reads from the current chunk; returns the bytes read (fewer at its end).
  size_t Read(void* dst, size_t n);
  void Close() { m_lpFile.reset(); }

 private:
  std::unique_ptr<File> m_lpFile;
  int64_t m_nFileSize = 0;
  int64_t m_nRiffStart = 0, m_nRiffEnd = 0;      // the form's sub-chunks
  int64_t m_nChunkStart = 0, m_nChunkEnd = 0;    // the current chunk's data
  int64_t m_nPos = 0;
  uint32_t m_nDeclared = 0;
};

}  // namespace plat
