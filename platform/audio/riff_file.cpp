/*
 * Finds chunks in a RIFF file and confines reads to the data of one. Open comes first, then
 * DescendRiff to set the form's bounds, then Descend to pick the sub-chunk that Read takes bytes
 * from. Read seeks to its own kept position each time, so it does not rely on where the file was
 * left.
 */
#include "platform/audio/riff_file.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool RiffFile::Open(const std::string& path) {
  m_lpFile = OpenFile(path, FileMode::Read);
  if (!m_lpFile) return false;
  m_nFileSize = std::max<int64_t>(m_lpFile->Size(), 0);
  m_nRiffStart = m_nRiffEnd = m_nChunkStart = m_nChunkEnd = m_nPos = 0;
  return true;
}

bool RiffFile::DescendRiff(const char* formType) {
  uint8_t head[12];
  if (!m_lpFile || !m_lpFile->Seek(0, SeekFrom::Begin) ||
      m_lpFile->Read(head, 12) != 12)
    return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, formType, 4) != 0)
    return false;
  m_nRiffStart = 12;
  // The size field counts from byte 8: a field of 36 ends the form at 44, or at the file's end if
  // that comes first.
  m_nRiffEnd = std::min<int64_t>(8 + static_cast<int64_t>(Le32(head + 4)), m_nFileSize);
  m_nChunkStart = m_nChunkEnd = m_nPos = m_nRiffStart;
  return true;
}

bool RiffFile::Descend(const char* id) {
  if (!m_lpFile) return false;
  // Each search starts at the form's first sub-chunk, so the order of calls is free; a failed one
  // leaves the current chunk's bounds alone.
  int64_t at = m_nRiffStart;
  uint8_t head[8];
  while (at + 8 <= m_nRiffEnd) {
    if (!m_lpFile->Seek(at, SeekFrom::Begin) || m_lpFile->Read(head, 8) != 8) return false;
    uint32_t size = Le32(head + 4);
    int64_t data = at + 8;
    if (std::memcmp(head, id, 4) == 0) {
      m_nDeclared = size;
      m_nChunkStart = m_nPos = data;
      m_nChunkEnd = std::min<int64_t>(data + size, m_nRiffEnd);
      return true;
    }
    // With 5 bytes of data at 20, the next header is at 26.
    at = data + size + (size & 1);
  }
  return false;
}

void RiffFile::Ascend() {
  m_nChunkStart = m_nChunkEnd = m_nPos = m_nRiffStart;
  m_nDeclared = 0;
}

size_t RiffFile::Read(void* dst, size_t n) {
  if (!m_lpFile || m_nPos >= m_nChunkEnd) return 0;
  n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_nChunkEnd - m_nPos));
  if (!m_lpFile->Seek(m_nPos, SeekFrom::Begin)) return 0;
  size_t got = m_lpFile->Read(dst, n);
  m_nPos += static_cast<int64_t>(got);
  return got;
}

}  // namespace plat
