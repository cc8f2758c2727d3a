// The file layer: the one place where the game's paths meet the Linux file system.
//
// Game paths are Shift-JIS (CP932) byte strings. Components are separated by
// '\\' (only outside double-byte pairs, since 0x5C is a valid trail byte) or '/';
// a leading '/' is the only absolute form. Each component is matched against
// the folder's entries ignoring case, so "BMP\\Chara.bmp" finds "bmp/chara.bmp".
// A component that is no CP932 text, or whose converted name is not on disk,
// is also tried as its raw bytes.
//
// Every operation here is safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
  // Passes a safe point first, so a loading thread can be parked or ended here.
  virtual size_t Read(void* dst, size_t n) = 0;
  // Writes n bytes; false when not all of them were written.
  virtual bool Write(const void* src, size_t n) = 0;
  virtual bool Seek(int64_t offset, SeekFrom from) = 0;
  virtual int64_t Tell() const = 0;
  virtual int64_t Size() const = 0;
  // Closes the file; false when buffered data could not be written. Idempotent.
  virtual bool Close() = 0;
  // Hands the buffered data to the system, so that a process killed later
  // leaves it in the file; false when it could not be written.
  virtual bool Flush() = 0;
};

// Opens a file; null when it cannot be opened. A folder is never opened as a
// file, and a read-only file (no write bits) is never opened for Update or
// Create, nor a file that is a link (symbolic, or hard: with another name).
std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode);

// A file being saved: written to a temporary file in the target's folder and
// renamed over the target by Commit. Destroyed without a successful Commit,
// the temporary file is removed and the old file stays as it was.
class SaveFile : public File {
 public:
  // Checks every write and the close, then renames. False leaves the old file.
  virtual bool Commit() = 0;
  // Names the old file may be kept under: asideName(1), asideName(2), ...
  using AsideNames = std::function<std::string(int n)>;
  // How a commit that keeps the old file ended.
  enum class KeepingCommit {
    Saved,       // the new file has the target's name
    OldNotKept,  // the old file could not get an aside name: the new one was not saved
    Failed,      // the new file could not be written or take the target's name
  };
  // Commits a save begun by BeginSaveKeepingOld: the new file is first
  // written whole and on disk; then what the target names gets a second name,
  // the first of the aside names (n up to 999) that names nothing (a link
  // to nothing counts as a name): a hard link, or where link() is refused
  // (a file system without hard links: FAT, some network and FUSE file
  // systems) a copy of a plain file, written whole and on disk under a
  // temporary name before it takes the aside name; then the new file is
  // renamed over the target. So the target names the old file or the new
  // whole one at every step. Only what can be neither linked nor copied is
  // renamed away just before the new file takes its place, leaving the
  // target without a name for that instant: a folder, and on a file system
  // without hard links something that is no plain file or cannot be read.
  // oldFileAside receives the aside name the old file has after the commit:
  // the name used ("" when nothing was at the target any more). OldNotKept
  // when no aside name could be given for any cause other than the target's
  // own absence (a copy removed by another program before its rename, a
  // missing folder, every name taken): the old file has its own name alone,
  // as before (oldFileAside ""). Failed when anything else failed: the old
  // file then has its own name alone too, or, where it could not be given
  // its name back (something else took the target's name meanwhile, or the
  // folder refused the rename back), it stays under the aside name
  // oldFileAside receives.
  virtual KeepingCommit CommitKeepingOld(const AsideNames& asideName, std::string& oldFileAside) = 0;
};

// Starts saving to path; null when the folder is missing, the temporary file
// cannot be created, or the target is read-only or a folder.
std::unique_ptr<SaveFile> BeginSave(const std::string& path);
// Starts a save that replaces whatever is at path, to be kept under another
// name by CommitKeepingOld: a read-only file or a folder there is no
// obstacle, and the new file takes the old one's modes only from a writable
// plain file. Null when the folder is missing or the temporary file cannot be created.
std::unique_ptr<SaveFile> BeginSaveKeepingOld(const std::string& path);

// Removes the temporary files that saves cut short left (their process has
// ended) in the folder and its sub-folders, links not followed; the number
// removed. For start-up, before this process saves anything.
int RemoveOrphanSaveFiles(const std::string& folder);

// Resolves a game path to the native (UTF-8) path of what is on disk, matching
// components ignoring case; components that match nothing are converted as they are.
std::string ToNativePath(const std::string& path);
// The game path (CP932) of a native path; a component that has no exact CP932
// form keeps its raw bytes. Separators stay '/'.
std::string FromNativePath(const std::string& native);
// The game path of a path a person typed (UTF-8, its names between '\\' or
// '/'): each name as FromNativePath gives it, so that it names the file a
// listing shows under it. A separator stays as typed, but after a name kept
// in its raw bytes it is '/', which no double-byte pair can take. The path is
// shown as typed (KeptTextAt).
std::string TypedPathToGame(const std::string& typed);
// Where game text holds a name kept in its raw bytes (a listing's, a typed
// path's, FromNativePath's): the length of the longest such text the layer
// gave out that starts the text, with *shown set to it as it is to be shown
// (UTF-8: a listed name as on disk, a typed path as typed); 0 when none
// starts it. Kept bytes often read as Shift-JIS too: this tells them apart.
size_t KeptTextAt(std::string_view text, std::string* shown);

// True when the game path is absolute (begins with '/').
bool IsAbsolutePath(const std::string& path);

// ---------------------------------------------------------------------------
// Entries, folders and listings

// File times in 100-nanosecond steps since 1601-01-01 UTC.
using FileTime = uint64_t;

struct FileInfo {
  bool isFolder = false;
  bool isLink = false;     // the path itself is a symbolic link (the rest describes its target)
  bool readOnly = false;   // no write bit at all
  int64_t size = 0;
  FileTime creation = 0;   // birth time where the file system keeps it, else the change time
  FileTime lastAccess = 0;
  FileTime lastWrite = 0;
};

// Fills info for what the path names; false when nothing is there (a dangling
// link counts as nothing).
bool GetFileInfo(const std::string& path, FileInfo& info);

enum class EntryKind { File, Folder, Link };

struct FolderEntry {
  std::string name;   // CP932 (raw bytes when the name has no exact CP932 form)
  EntryKind kind = EntryKind::File;
  bool readOnly = false;
  FileTime lastWrite = 0;   // of what the entry names (a link followed); 0 when it cannot be read
};

// The entries of a folder, without "." and "..", sorted by names folded to
// upper case (the order stored games expect). Names the game cannot address as one path
// component (a separator inside) are left out. False when it is no folder.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& out);
// Entries of a folder whose names match a pattern with '*' and '?', ignoring
// case: the last component of patternPath is the pattern, the rest the folder.
// Appends to out in listing order; false when the folder cannot be listed.
bool FindFiles(const std::string& patternPath, std::vector<FolderEntry>& out);

// Makes one folder (its parent must exist); false when it exists or fails.
bool MakeFolder(const std::string& path);
// Removes an empty folder (never a link to one).
bool RemoveFolder(const std::string& path);
// Removes a file or a link (never what a link points to). A read-only file
// is refused: games and the save paths rely on a read-only file staying put.
bool RemoveFile(const std::string& path);
// Renames a file or folder; false when the new name already exists.
bool RenameFile(const std::string& from, const std::string& to);
// Sets or clears the read-only attribute (clears or restores the write bits).
bool SetReadOnly(const std::string& path, bool readOnly);

// Free bytes available to this user on the file system holding path (the
// current folder when empty), capped at 0x7FFFFFFF; 0 when it cannot be read.
int GetFreeDiskSpace(const std::string& path);

// The current folder as an absolute game path; empty when it cannot be read.
std::string GetCurrentFolder();
bool SetCurrentFolder(const std::string& path);

}  // namespace plat
