// Pieces shared by the file layer's sources; nothing outside platform/files uses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

// --- Game path text (path_text.cpp)

struct SplitPath {
  bool absolute = false;
  std::vector<std::string> parts;   // CP932 components, no empty ones
};
// Splits on '\\' outside double-byte pairs and on '/'.
SplitPath SplitGamePath(std::string_view path);
bool IsCp932Lead(unsigned char c);
bool IsCp932Trail(unsigned char c);
// One game path component as a native name: CP932 converted to UTF-8; false
// (out untouched) when the bytes are no CP932 text.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
// A native name as a game name: its exact CP932 form when the name converts
// both ways unchanged, else its raw bytes (recorded by KeepShownText when they
// are UTF-8).
std::string NativeNameToGame(std::string_view native);
// True when the text is valid UTF-8.
bool IsUtf8(std::string_view text);
// The key names are compared and sorted by: code points folded to upper case
// as the game's own file system folds them (ASCII, Latin-1, Greek, Cyrillic,
// full-width), so listings come in the order stored games expect; a
// character whose Shift-JIS form reads back as another (U+301C WAVE DASH as
// U+FF5E) as that other; bytes that are no UTF-8 stand for themselves.
std::u32string FoldedName(std::string_view native);
// Glob with '*' and '?' over folded names.
bool MatchWildcard(const std::u32string& pattern, const std::u32string& name);

// --- Names kept in their native bytes (kept_names.cpp)

// Records that the game text, which holds names kept in their native bytes,
// is shown as shown (UTF-8): a name as it is listed, a typed path as it was
// typed (plat::KeptTextAt). The first record of a text stays.
void KeepShownText(std::string_view game, std::string_view shown);
// True when the game name is one the layer kept in its native bytes: it is
// the native name itself, not Shift-JIS text.
bool IsKeptName(std::string_view name);

// --- Entry times (file_info.cpp)

// Seconds and nanoseconds since 1970 as a file time (100-ns steps since 1601);
// 0 before 1601.
uint64_t ToFileTime(int64_t sec, uint32_t nsec);

// --- Resolution and the listing cache (resolve.cpp)

// The native path of a game path ("" for an empty path).
std::string Resolve(std::string_view gamePath);
// Forgets the cached listing of the folder holding the native path.
void DropParentListing(const std::string& native);
// Forgets every cached listing (after a folder was removed or renamed).
void DropAllListings();

// --- Names (folders.cpp, save_file.cpp)

// Renames from to to only when to names nothing (a link to nothing counts);
// false with errno set (EEXIST when to is taken). Where the file system has
// no no-replace rename, to is looked at first and then renamed over.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Creates a save's temporary file next to the native path,
// "<path>.saving-<process id>-<number>" (removed at a later start when a
// killed run left it): its descriptor, open for reading and writing, and its
// path in temp; -1 with errno set when it cannot be created.
int CreateSavingFile(const std::string& native, std::string& temp);

// --- Where writes may go (write_guard.cpp)

// False, after telling the refusal hook, when the folder holding the native
// path lies outside the project folder once links are followed.
bool WriteAllowed(const std::string& native);
// Tells the refusal hook (not re-entered while it runs) of a refused write.
void ReportRefusedWrite(const std::string& native, const char* reason);

// --- Fault switches (faults.cpp)

// True when creating the native path is to fail.
bool CreateFaults(const std::string& native);
// Takes n bytes from the write budget; false when they do not fit.
bool WriteFits(size_t n);
bool CloseFaults();
// True when link() is to be refused as on a file system without hard links.
bool LinkRefused();
// Calls the afterNameChange switch, when set, outside the switches' lock.
void AfterNameChange(const std::string& native);
// The free space the switches set, -1 when off.
int64_t FreeSpaceFault();
// Calls the observer of reads, if any, for a file about to be opened for reading.
void BeforeRead(const std::string& native);

}  // namespace plat::fs
