#include "foundation/player_file_read.h"

#include <algorithm>
#include <memory>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/record_file.h"
#include "platform/files/file.h"

namespace {

// Versions above this one are no version of the program: four bytes of
// another kind of file (a bitmap's "BM", text, random bytes) read as a
// version far above any the program will reach.
constexpr int kLastLikelyVersion = 9999;

PlayerRead Refuse(const std::string& path, PlayerFileKind kind, PlayerFileRefusal why, bool box) {
  RefusePlayerFile(path, kind, why, box);
  return PlayerRead::Refused;
}

// Opens the file for reading: null with the result when it is missing or
// cannot be opened (a folder, a pipe, a device: never read).
std::unique_ptr<plat::File> OpenPlayerFile(const std::string& path, PlayerFileKind kind, bool box,
                                           PlayerRead& result) {
  if (!FileExists(path)) {
    AcceptPlayerFile(path);
    result = PlayerRead::Missing;
    return nullptr;
  }
  std::unique_ptr<plat::File> raw = plat::OpenFile(path, plat::FileMode::Read);
  if (!raw) result = Refuse(path, kind, PlayerFileRefusal::NotAFile, box);
  return raw;
}

}  // namespace

std::unique_ptr<cDataFile> OpenPlayerDataFile(const std::string& path, PlayerFileKind kind, bool box,
                                              PlayerRead& result) {
  std::unique_ptr<plat::File> raw = OpenPlayerFile(path, kind, box, result);
  if (!raw) return nullptr;
  DataFileHead head;
  std::unique_ptr<cDataFile> file = OpenDataFile(std::move(raw), path, &head);
  if (!file) {
    const bool newer = head.newer && head.version > nDataVersion && head.version <= kLastLikelyVersion;
    result = Refuse(path, kind, newer ? PlayerFileRefusal::Newer : PlayerFileRefusal::Damaged, box);
    return nullptr;
  }
  file->MarkPlayerFile();
  return file;
}

PlayerRead ClosePlayerDataFile(std::unique_ptr<cDataFile>& file, PlayerFileKind kind, bool whole, bool box) {
  const std::string path = file->Path();
  file->ReportBytesLeftOver();
  if (!CloseDataFile(file) || !whole) return Refuse(path, kind, PlayerFileRefusal::Damaged, box);
  AcceptPlayerFile(path);
  return PlayerRead::Loaded;
}

PlayerRead ReadPlayerRecord(cRecord& record, const std::string& path, PlayerFileKind kind, bool box) {
  PlayerRead result = PlayerRead::Loaded;
  std::unique_ptr<cDataFile> file = OpenPlayerDataFile(path, kind, box, result);
  if (!file) return result;
  record.Load(*file);
  return ClosePlayerDataFile(file, kind, true, box);
}

PlayerRead ReadPlayerBytes(void* dst, size_t size, const std::string& path, PlayerFileKind kind) {
  PlayerRead result = PlayerRead::Loaded;
  std::unique_ptr<plat::File> raw = OpenPlayerFile(path, kind, true, result);
  if (!raw) return result;
  if (raw->Size() != static_cast<int64_t>(size)) return Refuse(path, kind, PlayerFileRefusal::Damaged, true);
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  if (raw->Read(bytes.get(), size) != size) return Refuse(path, kind, PlayerFileRefusal::Damaged, true);
  std::copy(bytes.get(), bytes.get() + size, static_cast<unsigned char*>(dst));
  AcceptPlayerFile(path);
  return PlayerRead::Loaded;
}

int SavePlayerRecord(cRecord& record, const std::string& path, PlayerSave how) {
  // Nothing is saved while the program closes on a fatal error: nor set aside.
  if (bQuit) return 0;
  switch (ClearPlayerFileForSave(path, how)) {
    case PlayerSaveClearance::Skip: return 0;
    case PlayerSaveClearance::Write: return record.SaveFile(path);
    case PlayerSaveClearance::SetAside: break;
  }
  std::unique_ptr<cDataFile> file =
      CreateDataFile(path, [path](int n) { return PlayerFileAsideName(path, n); });
  if (file) {
    record.Save(*file);
    file->Close();
  }
  const std::string oldFileAside = file ? file->OldFileAside() : std::string();
  const int saved = CloseDataFile(file);
  PlayerFileSetAside(path, saved != 0, oldFileAside);
  return saved;
}
