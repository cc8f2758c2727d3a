// The file layer: the one place where the game's paths meet the Linux file system.
//
// Game paths are Shift-JIS (CP932) byte strings. Components are separated by
// '\\' (only outside double-byte pairs, since 0x5C is a valid trail byte) or '/';
// a leading '/' is the only absolute form. Each component is matched against
// the folder's entries ignoring case, so "BMP\\Chara.bmp" finds "bmp/chara.bmp".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class FileMode {
  Read,      // an existing file, reading only
  Update,    // an existing file, reading and writing, nothing truncated
  Create,    // created or truncated, writing (logs; saved data goes through BeginSave)
};

enum class SeekFrom { Begin, Current, End };

class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes; returns how many were read (fewer at the end or on error).
  virtual size_t Read(void* dst, size_t n) = 0;
  // Writes n bytes; false when not all of them were written.
  virtual bool Write(const void* src, size_t n) = 0;
  virtual bool Seek(int64_t offset, SeekFrom from) = 0;
  virtual int64_t Tell() const = 0;
  virtual int64_t Size() const = 0;
  // Closes the file; false when buffered data could not be written. Idempotent.
  virtual bool Close() = 0;
};

// Opens a file; null when it cannot be opened (a folder is never opened as a file).
std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode);

// A file being saved: written to a temporary file in the target's folder and
// renamed over the target by Commit. Destroyed without a successful Commit,
// the temporary file is removed and the old file stays as it was.
class SaveFile : public File {
 public:
  // Checks every write and the close, then renames. False leaves the old file.
  virtual bool Commit() = 0;
};

// Starts saving to path; null when the folder is missing or the target is read-only.
std::unique_ptr<SaveFile> BeginSave(const std::string& path);

// Resolves a game path to the native (UTF-8) path of what is on disk, matching
// components ignoring case; components that match nothing are converted as they are.
std::string ToNativePath(const std::string& path);
// The game path (CP932) of a native path.
std::string FromNativePath(const std::string& native);

}  // namespace plat
