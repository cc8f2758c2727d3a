/*
 * Runs a modal file chooser from a template built in memory and writes the answer into the
 * caller's OPENFILENAME. Run keeps the Chooser on its stack and passes it to ChooserProc, which
 * finds it again through a window property. Fill rebuilds entries and the list box in the same
 * order, so a list index is also an index into entries. Accept takes the selected files or the
 * name field, and ends the dialog with IDOK only after the result has been stored.
 */
#include "platform/dialog/file_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/dialog_box.h"
#include "platform/files/file.h"

namespace plat {

namespace {

// The first byte of a two-byte CP932 character. Its second byte may equal a backslash: ソ is 0x83
// 0x5C, so a plain search would split the path inside it.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte offsets of the backslashes that are separators (not second bytes).
std::vector<size_t> Separators(const std::string& path) {
  std::vector<size_t> out;
  for (size_t i = 0; i < path.size(); ++i) {
    // A lead byte at the very end has no partner to skip and is looked at as a single byte.
    if (IsLead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') out.push_back(i);
  }
  return out;
}

// Only the part after the last separator counts: "v1.2\save" has no extension. The byte search for
// a dot cannot hit half a character, since CP932 second bytes start at 0x40.
bool HasExtension(const std::string& name) {
  const std::vector<size_t> seps = Separators(name);
  const size_t start = seps.empty() ? 0 : seps.back() + 1;
  return name.find('.', start) != std::string::npos;
}

struct Chooser {
  OPENFILENAME* ofn;
  bool save;
  std::string folder;  // "" or ending in a backslash
  std::vector<std::string> patterns;
  std::vector<std::string> entries;  // as listed: folders end in a backslash
};

// Takes the patterns of the pair that nFilterIndex names: "Text\0*.txt;*.log\0\0" gives "*.txt"
// and "*.log", with "Text" as display. Without a filter display is left as it was, and the result
// is never empty.
std::vector<std::string> FilterPatterns(const OPENFILENAME& ofn, std::string* display) {
  std::vector<std::string> out;
  if (!ofn.lpstrFilter || !*ofn.lpstrFilter) {
    out.push_back("*");
    return out;
  }
  const char* p = ofn.lpstrFilter;
  DWORD index = ofn.nFilterIndex ? ofn.nFilterIndex : 1;
  for (DWORD i = 1; *p; ++i) {
    const char* text = p;
    const char* pattern = text + std::strlen(text) + 1;
    // The first pair is taken on the way as a fallback, so an index beyond the list ends with it;
    // the wanted pair then replaces it.
    if (i == index || i == 1) {
      *display = text;
      out.clear();
      std::string all = pattern;
      size_t start = 0;
      while (start <= all.size()) {
        const size_t semi = all.find(';', start);
        const std::string one = all.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!one.empty()) out.push_back(one);
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
      if (i == index) break;
    }
    // An empty pattern may be the list's own end, so the walk must not step past it.
    if (!*pattern) break;
    p = pattern + std::strlen(pattern) + 1;
  }
  if (out.empty()) out.push_back("*");
  return out;
}

// Folders come from an unfiltered listing, so that the patterns never hide the way to other
// folders; the patterns select files only.
void Fill(HWND dialog, Chooser& c) {
  c.entries.clear();
  std::vector<FolderEntry> all;
  ListFolder(c.folder.empty() ? "." : c.folder, all);
  c.entries.push_back("..\\");
  for (const FolderEntry& e : all)
    if (e.kind == EntryKind::Folder) c.entries.push_back(e.name + "\\");
  for (const std::string& pattern : c.patterns) {
    std::vector<FolderEntry> files;
    FindFiles(c.folder + pattern, files);
    for (const FolderEntry& e : files)
      if (e.kind != EntryKind::Folder) c.entries.push_back(e.name);
  }
  SendDlgItemMessage(dialog, kFileDlgList, LB_RESETCONTENT, 0, 0);
  for (const std::string& e : c.entries) SendDlgItemMessage(dialog, kFileDlgList, LB_ADDSTRING, 0, LPARAM(e.c_str()));
  SetDlgItemText(dialog, kFileDlgFolder, c.folder.empty() ? ".\\" : c.folder.c_str());
}

// Going up cuts the last folder off: "a\b\" becomes "a\", then "" (the current folder). From
// there, or from a path already ending in "..\", another "..\" is appended. Listed folder names
// carry their backslash, so c.folder keeps ending in one.
void EnterFolder(HWND dialog, Chooser& c, const std::string& name) {
  if (name == "..\\") {
    const std::vector<size_t> seps = Separators(c.folder);
    const bool upOnly = c.folder.empty() || c.folder.ends_with("..\\");
    if (upOnly || seps.size() < 1) {
      c.folder += "..\\";
    } else {
      c.folder = seps.size() >= 2 ? c.folder.substr(0, seps[seps.size() - 2] + 1) : std::string();
    }
  } else {
    c.folder += name;
  }
  Fill(dialog, c);
}

bool Exists(const std::string& path, bool* folder) {
  FileInfo info;
  if (!GetFileInfo(path, info)) return false;
  if (folder) *folder = info.isFolder;
  return true;
}

// Needs room for the ending zero, and on failure leaves ofn untouched. For "save\a.dat" nameOffset
// is 5 and nFileExtension 7; without a dot it is the offset of the ending zero.
bool Store(OPENFILENAME& ofn, const std::string& result, size_t nameOffset) {
  if (!ofn.lpstrFile || result.size() + 1 > ofn.nMaxFile) return false;
  std::memcpy(ofn.lpstrFile, result.data(), result.size());
  ofn.lpstrFile[result.size()] = 0;
  ofn.nFileOffset = WORD(nameOffset);
  const size_t dot = result.find('.', nameOffset);
  ofn.nFileExtension = WORD(dot == std::string::npos ? result.size() : dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0)
    std::snprintf(ofn.lpstrFileTitle, ofn.nMaxFileTitle, "%s", result.c_str() + nameOffset);
  return true;
}

void Accept(HWND dialog, Chooser& c) {
  OPENFILENAME& ofn = *c.ofn;
  const bool multi = !c.save && (ofn.Flags & OFN_ALLOWMULTISELECT);
  // A single selected file takes the path below instead, through the name field that ChooserProc
  // filled when it was selected.
  if (multi && SendDlgItemMessage(dialog, kFileDlgList, LB_GETSELCOUNT, 0, 0) > 1) {
    std::vector<int> sel(c.entries.size());
    const int n = int(SendDlgItemMessage(dialog, kFileDlgList, LB_GETSELITEMS, WPARAM(sel.size()), LPARAM(sel.data())));
    std::string folder = c.folder.empty() ? "." : c.folder.substr(0, c.folder.size() - 1);
    std::string result = folder;
    // Folder "img\" with a.bmp and b.bmp gives "img\0a.bmp\0b.bmp\0", with nFileOffset 4. The
    // second ending zero is written after the copy, hence the size + 1 in the check.
    result.push_back('\0');
    int files = 0;
    for (int i = 0; i < n; ++i) {
      const std::string& e = c.entries[size_t(sel[size_t(i)])];
      if (e.ends_with("\\")) continue;
      result += e;
      result.push_back('\0');
      ++files;
    }
    // When only folders were selected, the name field decides.
    if (files > 0) {
      if (!ofn.lpstrFile || result.size() + 1 > ofn.nMaxFile) return;
      std::memcpy(ofn.lpstrFile, result.data(), result.size());
      ofn.lpstrFile[result.size()] = 0;
      ofn.nFileOffset = WORD(folder.size() + 1);
      EndDialog(dialog, IDOK);
      return;
    }
  }
  std::string name = GetWindowTextString(GetDlgItem(dialog, kFileDlgName));
  if (name.empty()) return;
  const bool absolute = IsAbsolutePath(name);
  std::string path = absolute ? name : c.folder + name;
  bool isFolder = false;
  // A name that is a folder is opened, not returned. This comes before the default extension is
  // added, which would turn it into another name.
  if (Exists(path, &isFolder) && isFolder) {
    c.folder = path.ends_with("\\") ? path : path + "\\";
    SetDlgItemText(dialog, kFileDlgName, "");
    Fill(dialog, c);
    return;
  }
  // With "dat" as default, "slot1" becomes "slot1.dat" while "slot1.txt" stays. The checks below
  // must see this final name, since it is the one returned.
  if (!HasExtension(name) && ofn.lpstrDefExt && *ofn.lpstrDefExt) path += std::string(".") + ofn.lpstrDefExt;
  const bool exists = Exists(path, nullptr);
  const char* title = ofn.lpstrTitle ? ofn.lpstrTitle : "";
  if (!c.save && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
    const std::string text = path + "\nファイルが見つかりません。\nファイル名を確認してください。";
    MessageBox(dialog, text.c_str(), title, MB_OK | MB_ICONWARNING);
    return;
  }
  if (c.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
    const std::string text = path + " は既に存在します。\n上書きしますか？";
    if (MessageBox(dialog, text.c_str(), title, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  }
  const std::vector<size_t> seps = Separators(path);
  if (!Store(ofn, path, seps.empty() ? 0 : seps.back() + 1)) return;
  EndDialog(dialog, IDOK);
}

// The Chooser arrives in WM_INITDIALOG's lParam; messages before that, or after WM_DESTROY has
// removed the property, find none and are left unhandled.
INT_PTR ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* c = static_cast<Chooser*>(GetProp(dialog, "FILE_CHOOSER"));
  if (message == WM_INITDIALOG) {
    c = reinterpret_cast<Chooser*>(lParam);
    SetProp(dialog, "FILE_CHOOSER", c);
    std::string display;
    c->patterns = FilterPatterns(*c->ofn, &display);
    SetDlgItemText(dialog, kFileDlgFilter, display.c_str());
    if (c->ofn->lpstrFile && *c->ofn->lpstrFile) SetDlgItemText(dialog, kFileDlgName, c->ofn->lpstrFile);
    Fill(dialog, *c);
    SetFocus(GetDlgItem(dialog, kFileDlgName));
    // By the Windows convention for WM_INITDIALOG, zero keeps the focus just set.
    return 0;
  }
  if (!c) return 0;
  if (message == WM_DESTROY) {
    RemoveProp(dialog, "FILE_CHOOSER");
    return 0;
  }
  if (message != WM_COMMAND) return 0;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (id == IDOK) {
    Accept(dialog, *c);
  } else if (id == kFileDlgList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const int i = int(SendDlgItemMessage(dialog, kFileDlgList, LB_GETCURSEL, 0, 0));
    if (i < 0 || i >= int(c->entries.size())) return 1;
    // A copy, because EnterFolder refills c->entries while it still holds a reference to the name.
    const std::string e = c->entries[size_t(i)];
    if (e.ends_with("\\")) {
      if (code == LBN_DBLCLK) EnterFolder(dialog, *c, e);
    } else {
      // The name goes into the field first, as Accept reads it from there on a double click.
      SetDlgItemText(dialog, kFileDlgName, e.c_str());
      if (code == LBN_DBLCLK) Accept(dialog, *c);
    }
  }
  (void)lParam;
  return 1;
}

BOOL Run(OPENFILENAME* ofn, bool save) {
  if (!ofn) return 0;
  Chooser c{ofn, save, ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "", {}, {}};
  // Fill and Accept join folder and name directly, so the separator must be there. An empty folder
  // stays empty and means the current one.
  if (!c.folder.empty() && !c.folder.ends_with("\\") && !c.folder.ends_with("/")) c.folder += "\\";
  const bool multi = !save && (ofn->Flags & OFN_ALLOWMULTISELECT);
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 280;
  t.cy = 200;
  t.caption = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "名前を付けて保存" : "開く");
  t.items = {
      {DlgItemKind::Static, kFileDlgFolder, "", 0, 8, 6, 264, 10},
      {DlgItemKind::ListBox, kFileDlgList, "", LBS_NOTIFY | WS_TABSTOP | (multi ? LBS_EXTENDEDSEL : 0), 8, 18, 264, 120},
      {DlgItemKind::Static, 0, "ファイル名:", 0, 8, 144, 50, 10},
      {DlgItemKind::Edit, kFileDlgName, "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 142, 212, 13},
      {DlgItemKind::Static, 0, "ファイルの種類:", 0, 8, 162, 50, 10},
      {DlgItemKind::Static, kFileDlgFilter, "", 0, 60, 162, 212, 10},
      {DlgItemKind::DefPushButton, IDOK, save ? "保存" : "開く", WS_TABSTOP, 160, 180, 54, 14},
      {DlgItemKind::PushButton, IDCANCEL, "キャンセル", WS_TABSTOP, 218, 180, 54, 14},
  };
  // The call is modal, so the template and the Chooser on this stack outlive the dialog. Any
  // result other than IDOK, a dialog that could not start included, counts as no choice.
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, ofn->hwndOwner, ChooserProc, LPARAM(&c));
  return r == IDOK ? 1 : 0;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, true); }

}  // namespace plat
