// Record files: an int32 data version at the head, then record bodies.
//
// All integers are little-endian. A file that ends before what its layout
// stores (a count, a block, a string) is cut short and fails, and so does a
// count or string length that cannot fit in the rest of the file: it is never
// allocated or looped over. A failure is sticky: every later read gives
// nothing, and CloseDataFile / LoadFile report it.
//
// Writing goes through the file layer's atomic save: the old file is replaced
// only when every write and the close succeeded (CloseDataFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/file.h"

// The data version of this program.
inline constexpr int DATA_VERSION = 988;
// The current data version: files are written with it. Start-up sets it to
// DATA_VERSION (already its value before start-up) and nothing changes it.
extern int nDataVersion;
// When set, loading removes carriage returns from strings. Start-up sets it.
extern int bStripCR;

// What the head of a record file told its opener.
struct DataFileHead {
  int version = 0;     // the data version read (0 when none could be)
  bool newer = false;  // refused for that version: newer than nDataVersion
};

// An open record file, either being read or being written.
class cDataFile {
 public:
  // The path names the file in the report: a file being read whose body
  // takes the fatal path, and a save that fails.
  explicit cDataFile(std::unique_ptr<plat::File> reading, std::string path = "");
  // With keepOldAs, Close commits keeping the old file (CreateDataFile).
  explicit cDataFile(std::unique_ptr<plat::SaveFile> writing, std::string path = "",
                     plat::SaveFile::AsideNames keepOldAs = {});
  cDataFile(const cDataFile&) = delete;
  cDataFile& operator=(const cDataFile&) = delete;
  ~cDataFile();

  // The data version of the file: read from its head (OpenDataFile), or
  // nDataVersion for a file being written. Loaders convert by it.
  int Version() const { return m_nVersion; }

  // Reading.
  // n bytes into dst; a file that ends before them fails (the bytes not read
  // keep their values). Reads nothing once failed. Returns the bytes read.
  size_t Read(void* dst, size_t n);
  // An int32; 0 when the file ends before it (which fails the file).
  int32_t ReadInt32();
  // An int32 count of things that each take at least minSize bytes of the
  // file: negative, or more than the bytes left can hold, fails the file and
  // gives 0, as does a file that ends before the count.
  int32_t ReadCount(int64_t minSize = 1);
  // A stored string: int32 length + 1, then the text and its zero (nothing when
  // the length + 1 is 1). The text ends at its first zero byte. A length that
  // is missing or cannot fit fails the file. Once the file has failed the
  // string is left as it is.
  void ReadString(std::string& s);
  int64_t BytesLeft() const;
  // Bytes read so far, the version included.
  int64_t Position() const;

  // Writing. A failed write fails the file.
  void Write(const void* src, size_t n);
  void WriteInt32(int32_t value);
  // The stored form of the text up to its first zero byte.
  void WriteString(const std::string& s);

  // True the first time it is asked for this file: a surplus block or string
  // takes the fatal path (and its report line) once per file.
  bool TakeSurplusReport() {
    const bool first = !m_bSurplusReported;
    m_bSurplusReported = true;
    return first;
  }

  // After a whole file was read: when bytes are left over at its end (and
  // the body read without damage), one report line says how many, once per
  // file and run. The reading stands: old files may carry such bytes.
  void ReportBytesLeftOver();

  // A file of the player's: damage found while reading it (a count of this
  // version other than its declaration, a surplus member) fails the file
  // instead of taking the fatal path, and its loader refuses it: play goes on.
  void MarkPlayerFile() { m_bPlayerFile = true; }
  bool IsPlayerFile() const { return m_bPlayerFile; }

  // A stored member index past the record's declared ones (a bad index into
  // a table of entrySize bytes of the size): a player's file fails; any
  // other takes the fatal path, its report line naming the file as damaged.
  void RefuseBadIndex(int index, int size, int entrySize);

  // Marks the file as failed (a damaged body).
  void Fail() { m_bFailed = true; }
  bool Failed() const { return m_bFailed; }
  bool IsWriting() const { return m_pSave != nullptr; }
  // The path reports name it by.
  const std::string& Path() const { return m_strPath; }
  // The file itself, for callers that seek (e.g. to an end mark).
  plat::File& Raw() { return *m_pFile; }

  // Closes the file; when writing, commits it. False when anything failed.
  bool Close();
  // Of a file begun by CreateDataFile with aside names: the aside name the
  // old file has once closed. After a Close that saved, the name it was kept
  // under ("" when there was none to keep); after a failed Close, where it
  // stays when it could not be given its own name back ("" when it has it).
  const std::string& OldFileAside() const { return m_strOldFileAside; }

 private:
  std::unique_ptr<plat::File> m_pRead;
  std::unique_ptr<plat::SaveFile> m_pSave;
  plat::File* m_pFile;
  std::string m_strPath;
  plat::SaveFile::AsideNames m_keepOldAs;  // set: the commit keeps the old file under one of these names
  std::string m_strOldFileAside;
  int m_nVersion;
  bool m_bFailed = false;
  bool m_bClosed = false;
  bool m_bSurplusReported = false;
  bool m_bPlayerFile = false;

  friend std::unique_ptr<cDataFile> OpenDataFile(std::unique_ptr<plat::File>, const std::string&, DataFileHead*);
};

// Opens a record file for reading, positioned after the version; null when it
// cannot be opened, when its version cannot be read, or when it is newer than
// nDataVersion (compared unsigned, so a negative version is newer). head,
// when given, receives what the head told, also of a refused file.
// An empty path opens the file "err".
std::unique_ptr<cDataFile> OpenDataFile(const std::string& path, DataFileHead* head = nullptr);
// The same over a file already opened (a file in memory); name is what
// reports call it.
std::unique_ptr<cDataFile> OpenDataFile(std::unique_ptr<plat::File> raw, const std::string& name,
                                        DataFileHead* head = nullptr);
// Starts saving a record file and writes nDataVersion; null while bQuit is set
// (nothing on disk is touched) or when the file cannot be created. With
// keepOldAs, whatever is at path is replaced without being written over:
// the close keeps it under the first free one of the names
// (plat::SaveFile::CommitKeepingOld) and OldFileAside tells which.
std::unique_ptr<cDataFile> CreateDataFile(const std::string& path, plat::SaveFile::AsideNames keepOldAs = {});
// A failed save of a player's file (under user_data\) is reported, and the
// first of a run also tells the player in a box that their settings and
// progress cannot be saved. A new run tells again.
void ForgetPlayerSaveFailure();
// Closes the file (nothing when null) and resets the pointer. A file being
// written replaces the old one only now, and only when every write succeeded.
// 1 when everything read or written succeeded, 0 otherwise.
int CloseDataFile(std::unique_ptr<cDataFile>& file);

// Reports a failed load of a data file (report log and error box), naming the
// newer-version reason when its open refused the file for it (head.newer).
void ShowLoadFailure(const std::string& name, const DataFileHead& head = {});
