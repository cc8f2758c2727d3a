#include "project/project_folders.h"

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/question_box.h"
#include "platform/files/file.h"
#include "project/project_paths.h"

const char* const ColourNames[] = {"なし", "白", "黒", "赤", "緑", "青",
                                   "黄", "赤紫", "青紫", "4色", ""};

namespace {

// A folder, or a symbolic link that resolves to one.
bool IsFolder(const std::string& path) {
  plat::FileInfo info;
  return plat::GetFileInfo(path, info) && info.isFolder;
}

bool CopyOneFile(const std::string& from, const std::string& to) {
  std::unique_ptr<plat::File> in = plat::OpenFile(from, plat::FileMode::Read);
  if (!in) return false;
  std::unique_ptr<plat::File> out = plat::OpenFile(to, plat::FileMode::Create);
  if (!out) return false;
  std::vector<char> buffer(1 << 16);
  int64_t copied = 0;
  for (;;) {
    size_t n = in->Read(buffer.data(), buffer.size());
    if (n == 0) break;
    if (!out->Write(buffer.data(), n)) return false;
    copied += static_cast<int64_t>(n);
  }
  // A read that stopped early (an error) leaves the copy short.
  return copied == in->Size() && out->Close();
}

// Copies everything below `from` into the existing folder `to`.
bool CopyContents(const std::string& from, const std::string& to) {
  std::vector<plat::FolderEntry> entries;
  if (!plat::ListFolder(from, entries)) return false;
  for (const plat::FolderEntry& e : entries) {
    const std::string src = from + "/" + e.name;
    const std::string dst = to + "/" + e.name;
    switch (e.kind) {
      case plat::EntryKind::Link:
        WriteReportF("リンクはコピーしません : %s", ShownPath(src).c_str());
        break;
      case plat::EntryKind::Folder:
        if (!plat::MakeFolder(dst) || !CopyContents(src, dst)) return false;
        break;
      case plat::EntryKind::File:
        if (!CopyOneFile(src, dst)) {
          WriteReportF("コピーに失敗… : %s", ShownPath(src).c_str());
          return false;
        }
        break;
    }
  }
  return true;
}

// The full path of a table entry without its trailing separator; empty when
// the current folder cannot be read or the path would be too long.
std::string FullFolderPath(const char* entry) {
  std::string path = entry;
  if (!ToFullPath(path)) return "";
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

int EnsureDataFolder(plat::HWND window) {
  if (IsFolder(PathTable[PATH_DATA])) return 1;
  if (!IsFolder(PathTable[PATH_DEFAULT])) return 0;
  if (!AskYesNo(window, "データが存在しません！デフォルトデータを作成しますか？\n",
                "デフォルトデータ作成の確認"))
    return 0;

  const std::string source = FullFolderPath(PathTable[PATH_DEFAULT]);
  const std::string dest = FullFolderPath(PathTable[PATH_DATA]);
  if (source.empty() || dest.empty()) return 0;
  // A sibling of data\ that nothing else uses.
  std::string temp;
  for (int n = 0; n < 100 && temp.empty(); ++n) {
    std::string name = dest + ".copying" + (n ? std::to_string(n) : "");
    if (!FileExists(name)) temp = name;
  }
  if (temp.empty() || temp.size() >= static_cast<size_t>(kMaxPath)) return 0;

  if (!plat::MakeFolder(temp)) return 0;
  if (CopyContents(source, temp) && plat::RenameFile(temp, dest)) return 1;
  DeleteFolder(temp.c_str());
  WriteReportF("%s を %s へコピー出来ませんでした", ShownPath(source).c_str(), ShownPath(dest).c_str());
  return 0;
}
