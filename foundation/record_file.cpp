#include "foundation/record_file.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <set>

#include "foundation/fatal.h"
#include "foundation/containers.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/player_file_damage.h"
#include "foundation/report_text.h"
#include "foundation/text.h"

int nDataVersion = DATA_VERSION;
int bStripCR = 0;

namespace {

bool StartsWithFolder(const std::string& path, size_t at, const char* folder) {
  const size_t n = std::strlen(folder);
  if (path.size() <= at + n || (path[at + n] != '\\' && path[at + n] != '/')) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[at + i])) != folder[i]) return false;
  return true;
}

// A player's settings or progress file: under user_data\, but not a replay
// (a replay that cannot be saved has a box of its own).
bool IsPlayerPath(const std::string& path) {
  static const char kFolder[] = "user_data";
  return StartsWithFolder(path, 0, kFolder) && !StartsWithFolder(path, sizeof kFolder, "rpl4");
}

std::atomic<bool> g_playerSaveFailureShown{false};

// Settings and progress that are not saved would be lost without a word: the
// player is told once a run, at the first failed save, which folder takes no
// files (each file's failure is in the report).
void TellPlayerFilesUnsaved() {
  if (g_playerSaveFailureShown.exchange(true)) return;
  std::string folder = "user_data";
  ToFullPath(folder);
  std::string text;
  FormatString(text,
               "「%s」に書き込めないため、設定と進行状況を保存できません。\n"
               "フォルダが書き込み禁止か、ディスクの空きが足りない可能性があります。\n\n"
               "Your settings and progress cannot be saved: the folder cannot be written.",
               folder.c_str());
  ShowErrorBox(text.c_str());
}

// A save that was to keep the old file under an aside name tells the player
// what became of it, in a box too: oldFileAside names where the old file is
// when it could not be given its own name back after the save set it aside;
// oldNotKept says that it could not be set aside, so the new file was not
// saved (the folder takes files: its other saves went through). Any other
// failure leaves the old file as it was.
void ReportSaveFailure(const std::string& path, const std::string& oldFileAside = {}, bool oldNotKept = false) {
  if (oldFileAside.empty() && !oldNotKept) {
    WriteReportF("%s の保存に失敗しました。以前のファイルはそのまま残っています。", ShownPath(path).c_str());
    if (IsPlayerPath(path)) TellPlayerFilesUnsaved();
    return;
  }
  const std::string shown = EscapeControlChars(ShownPath(path).c_str());
  std::string text;
  if (oldNotKept)
    FormatString(
        text,
        "%s の保存に失敗しました。以前のファイルを別の名前で残せなかったため、新しいファイルは保存していません。"
        "以前のファイルはそのまま残っています。",
        shown.c_str());
  else
    FormatString(text, "%s の保存に失敗しました。以前のファイルは %s に名前を変えて残っています。", shown.c_str(),
                 EscapeControlChars(ShownPath(oldFileAside).c_str()).c_str());
  WriteReport(text.c_str());
  ShowErrorBox(text.c_str());
}

}  // namespace

cDataFile::cDataFile(std::unique_ptr<plat::File> reading, std::string path)
    : m_pRead(std::move(reading)), m_pFile(m_pRead.get()), m_strPath(std::move(path)), m_nVersion(nDataVersion) {}

cDataFile::cDataFile(std::unique_ptr<plat::SaveFile> writing, std::string path, plat::SaveFile::AsideNames keepOldAs)
    : m_pSave(std::move(writing)),
      m_pFile(m_pSave.get()),
      m_strPath(std::move(path)),
      m_keepOldAs(std::move(keepOldAs)),
      m_nVersion(nDataVersion) {}

// Without Close, a file being written is dropped and the old file stays.
cDataFile::~cDataFile() = default;

void cDataFile::RefuseBadIndex(int index, int size, int entrySize) {
  const std::string line = BadIndexText(false, index, size, entrySize);
  WriteLog(line.c_str());
  // A player's file is refused by its loader and the game plays on.
  if (m_bPlayerFile) {
    Fail();
    return;
  }
  WriteReport(line.c_str());
  // The player is told which file is damaged before the close starts.
  WriteReportErrF("%s の読み込みに失敗しました！\nファイルが壊れています。", ShownPath(m_strPath).c_str());
  FatalQuit();
}

size_t cDataFile::Read(void* dst, size_t n) {
  if (m_bFailed || n == 0) return 0;
  const size_t got = m_pFile->Read(dst, n);
  // Every reader takes only what its layout stores: a file that ends before
  // it is cut short.
  if (got != n) Fail();
  return got;
}

int32_t cDataFile::ReadInt32() {
  unsigned char b[4];
  if (Read(b, 4) != 4) return 0;
  return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

int64_t cDataFile::BytesLeft() const {
  int64_t left = m_pFile->Size() - m_pFile->Tell();
  return left > 0 ? left : 0;
}

int64_t cDataFile::Position() const { return m_pFile->Tell(); }

int32_t cDataFile::ReadCount(int64_t minSize) {
  int32_t count = ReadInt32();
  if (minSize < 1) minSize = 1;
  if (count < 0 || count > BytesLeft() / minSize) {
    Fail();
    return 0;
  }
  return count;
}

void cDataFile::ReadString(std::string& s) {
  if (m_bFailed) return;
  int32_t stored = ReadInt32();  // length + 1
  if (m_bFailed) return;
  if (stored < 0 || (stored > 1 && stored > BytesLeft())) {  // 1: an empty string, nothing follows
    Fail();
    return;
  }
  if (stored <= 1) {  // 0 is not written, but reads as the empty string
    s.clear();
    return;
  }
  std::string bytes(static_cast<size_t>(stored), '\0');
  bytes.resize(Read(bytes.data(), bytes.size()));
  size_t end = bytes.find('\0');
  if (end != std::string::npos) bytes.resize(end);
  s = std::move(bytes);
}

void cDataFile::ReportBytesLeftOver() {
  if (m_bFailed || !m_pRead) return;
  const int64_t left = BytesLeft();
  if (left <= 0) return;
  static std::mutex lock;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!reported.insert(m_strPath).second) return;
  }
  WriteReportF("%s の末尾の %lld バイトは読まれませんでした。", ShownPath(m_strPath).c_str(), static_cast<long long>(left));
}

void cDataFile::Write(const void* src, size_t n) {
  if (m_bFailed || n == 0) return;
  if (!m_pSave || !m_pSave->Write(src, n)) Fail();
}

void cDataFile::WriteInt32(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  Write(b, 4);
}

void cDataFile::WriteString(const std::string& s) {
  size_t length = std::strlen(s.c_str());  // up to the first zero byte
  WriteInt32(static_cast<int32_t>(length + 1));
  if (length > 0) Write(s.c_str(), length + 1);
}

bool cDataFile::Close() {
  if (m_bClosed) return !m_bFailed;
  m_bClosed = true;
  if (m_pSave) {
    using KeepingCommit = plat::SaveFile::KeepingCommit;
    KeepingCommit how = KeepingCommit::Failed;
    if (!m_bFailed && m_keepOldAs)
      how = m_pSave->CommitKeepingOld(m_keepOldAs, m_strOldFileAside);
    else if (!m_bFailed && m_pSave->Commit())
      how = KeepingCommit::Saved;
    if (how != KeepingCommit::Saved) m_bFailed = true;
    m_pSave.reset();  // removes the temporary file when not committed
    if (m_bFailed) ReportSaveFailure(m_strPath, m_strOldFileAside, how == KeepingCommit::OldNotKept);
  } else if (m_pRead) {
    m_pRead->Close();
  }
  return !m_bFailed;
}

std::unique_ptr<cDataFile> OpenDataFile(const std::string& path, DataFileHead* head) {
  const std::string name = path.empty() ? "err" : path;
  return OpenDataFile(plat::OpenFile(name, plat::FileMode::Read), name, head);
}

std::unique_ptr<cDataFile> OpenDataFile(std::unique_ptr<plat::File> raw, const std::string& name, DataFileHead* head) {
  DataFileHead told;
  if (head) *head = told;
  if (!raw) return nullptr;
  auto file = std::make_unique<cDataFile>(std::move(raw), name);
  unsigned char bytes[4];
  // Too short to hold a version: not a record file.
  if (file->Read(bytes, 4) != 4) return nullptr;
  told.version = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  told.newer = static_cast<uint32_t>(told.version) > static_cast<uint32_t>(nDataVersion);
  if (head) *head = told;
  if (told.newer) return nullptr;
  file->m_nVersion = told.version;
  return file;
}

std::unique_ptr<cDataFile> CreateDataFile(const std::string& path, plat::SaveFile::AsideNames keepOldAs) {
  if (bQuit) return nullptr;
  std::unique_ptr<plat::SaveFile> raw = keepOldAs ? plat::BeginSaveKeepingOld(path) : plat::BeginSave(path);
  if (!raw) {
    ReportSaveFailure(path);
    return nullptr;
  }
  auto file = std::make_unique<cDataFile>(std::move(raw), path, std::move(keepOldAs));
  file->WriteInt32(nDataVersion);
  return file;
}

void ForgetPlayerSaveFailure() {
  g_playerSaveFailureShown = false;
  ForgetRefusedPlayerFiles();
}

int CloseDataFile(std::unique_ptr<cDataFile>& file) {
  if (!file) return 0;
  bool ok = file->Close();
  file.reset();
  return ok ? 1 : 0;
}

void ShowLoadFailure(const std::string& name, const DataFileHead& head) {
  if (head.newer) {
    WriteReportErrF("%s の読み込みに失敗しました！\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。",
                    ShownPath(name).c_str());
  } else {
    WriteReportErrF("%s の読み込みに失敗しました！", ShownPath(name).c_str());
  }
}
