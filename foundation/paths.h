// Files and paths: existence and times, deleting a folder tree, relative and
// full paths, taking a path apart, listing files and numbered file names.
//
// Paths are Shift-JIS byte strings; '\\' (never the second byte of a
// double-byte character) and '/' separate folders. The buffer forms work in
// place on a caller's buffer of kMaxPath bytes (at most 259 bytes of path);
// the string forms go through such a buffer. A path of kMaxPath bytes or more
// makes the routines that give a result fail, and is never cut short.
#pragma once

#include <string>
#include <vector>

#include "platform/files/file.h"

inline constexpr int kMaxPath = 260;

// True when the path names an existing file or folder.
bool FileExists(const std::string& path);

// Fills the requested times (null pointers are skipped); 0 when the file
// cannot be opened for reading (a folder cannot), else 1.
int GetFileTimes(const std::string& path, plat::FileTime* creation, plat::FileTime* lastAccess,
                 plat::FileTime* lastWrite);

// Deletes a folder with all its files and subfolders; 1 when the folder itself
// was removed. Refuses a null or empty path, a root, "." and "..", and a link;
// links inside are removed, never followed. A read-only file stops it (what
// was deleted before stays deleted).
int DeleteFolder(const char* path);

// Makes an absolute path relative to the current folder ("..\\" steps as
// needed; ".\\" in front unless stripDot). A relative path is left alone and
// gives 1; 0 leaves the path unchanged.
int ToRelativePath(char* path, int stripDot);
int ToRelativePath(std::string& path, int stripDot = 1);
// Makes a relative path absolute from the current folder ("." and ".." taken
// out); an absolute one is left alone. 0 when the current folder cannot be read.
int ToFullPath(char* path);
int ToFullPath(std::string& path);

// Keeps the text after the last separator (a trailing separator does not count,
// so "a\\b\\" gives "b\\"); unchanged without a separator.
void StripPath(char* path);
void StripPath(std::string& path);
// Keeps the folder part with its trailing separator; empty without a separator.
void StripFileName(char* path);
void StripFileName(std::string& path);

// The extension is the text after the last dot of the last path component.
// dst receives src, then the extension is replaced by ext (given without its
// dot) or, with null, removed with its dot. 0 when there is no extension (or the
// result would be too long): dst then holds the unchanged copy.
int ChangeExt(char* dst, const char* src, const char* ext);
int ChangeExt(std::string& dst, const std::string& src, const char* ext);
// Removes the extension and its dot; 0 when there is none.
int StripExt(char* path);
int StripExt(std::string& path);
// dst receives the extension; 0 (dst unchanged) when there is none.
int GetExt(char* dst, const char* path);
int GetExt(std::string& dst, const std::string& path);

// Appends folder + name for each entry of the folder matching "*." + ext
// (ext may hold '*' and '?'), folders included, in listing order. The folder
// gets a trailing backslash when it lacks one. 0 (out unchanged) when nothing matches.
int ListFiles(std::vector<std::string>& out, const std::string& folder, const std::string& ext);
// The same listing with each entry's kind and last-write time, read with the
// listing; each entry's name is folder + name, as above.
int ListFiles(std::vector<plat::FolderEntry>& out, const std::string& folder, const std::string& ext);

// "%s (%d).%s" of src without its extension, n and the extension (at most 31
// bytes): "x.ext" with 2 gives "x (2).ext". 0 when src has no extension.
int MakeNumberedName(char* dst, const char* src, int n);
int MakeNumberedName(std::string& dst, const std::string& src, int n);

// The newest existing name "%s_%d%d%d" (999 down to 000) of the base: path
// with its extension changed to ext, or path itself without an extension.
// 1 with the name in dst (which may be path itself); 0 when none exists.
int FindLastNumbered(char* dst, const char* path, const char* ext);
int FindLastNumbered(std::string& dst, const std::string& path, const char* ext);
