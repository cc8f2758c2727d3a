#include "foundation/player_file_damage.h"

#include <iterator>
#include <map>
#include <mutex>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/report_text.h"
#include "foundation/text.h"
#include "platform/files/file.h"

namespace {

struct KindText {
  bool box;             // the player loses something of theirs: told in a box too
  const char* instead;  // what the game does without the file
  const char* savedOn;  // the player's action that saves it (the old file set aside first); null: none
};

// By PlayerFileKind.
constexpr KindText kKinds[] = {
    {true, "オプションは初期設定で続けます。", "オプション画面を終える"},
    {true, "キー設定は初期設定で続けます。", nullptr},
    {false, "描画モードは初期設定で続けます。", "描画モードを選んでゲームを開始する"},
    {false, "ウィンドウの位置と大きさは初期設定で続けます。", nullptr},
    {false, "リストの位置は初期設定で続けます。", nullptr},
    {true, "チャレンジは初めの状態で続けます。進み具合は保存されません。", nullptr},
    {true, "このスロットのストーリーは続けられません。", "このスロットに保存する"},
    {true, "ランキングは空の表で続けます。", "ランキングに登録する"},
    {true, "このリプレイは再生できません。", nullptr},
};

static_assert(std::size(kKinds) == static_cast<size_t>(PlayerFileKind::Replay) + 1);

struct Refused {
  PlayerFileKind kind = PlayerFileKind::Options;
  PlayerFileRefusal why = PlayerFileRefusal::Damaged;
  std::string stage;      // the stage file of a NoStage refusal
  bool refused = false;   // by the file's last load
  bool reported = false;  // its report line written this run
  bool boxed = false;     // its box shown this run
  std::string boxedAside; // the set-aside name the box told (empty: none)
};

std::mutex g_lock;
std::map<std::string, Refused> g_files;  // by the file's path on disk

std::string Key(const std::string& path) { return plat::ToNativePath(path); }

const KindText& TextOf(PlayerFileKind kind) { return kKinds[static_cast<int>(kind)]; }

std::string AsideName(const std::string& path, PlayerFileRefusal why, int n) {
  std::string name = path + (why == PlayerFileRefusal::Newer ? ".newer" : ".damaged");
  if (n > 1) name += std::to_string(n);
  return name;
}

// A name in the text cannot start a line of its own.
std::string Shown(const std::string& path) { return EscapeControlChars(ShownPath(path).c_str()); }

// The text of the refusal: what is wrong, what the game does, what the
// player can do; oldFileAside is the name a save the player asked for set
// the file aside under, empty before such a save: the text then names the
// first aside name, and says a number is added when that name is taken (the
// save finds the free name, and tells it when it is another).
std::string RefusalText(const std::string& path, const Refused& r, const std::string& oldFileAside) {
  const std::string shown = Shown(path);
  const KindText& kind = TextOf(r.kind);
  std::string text;
  switch (r.why) {
    case PlayerFileRefusal::Damaged: FormatString(text, "%s が壊れています。\n", shown.c_str()); break;
    case PlayerFileRefusal::Newer:
      FormatString(text, "%s は新しいバージョンのプログラムで保存されたファイルです。\n", shown.c_str());
      break;
    case PlayerFileRefusal::NotAFile:
      FormatString(text, "%s はふつうのファイルではないため、読み込めません。\n", shown.c_str());
      break;
    case PlayerFileRefusal::NoStage:
      FormatString(text, "%s の続きのステージファイル %s がありません。\n", shown.c_str(), Shown(r.stage).c_str());
      break;
  }
  text += kind.instead;
  if (kind.savedOn)
    AppendFormatString(text, "\n%sときは、このファイルを %s に名前を変えて%s残してから保存します。", kind.savedOn,
                       Shown(oldFileAside.empty() ? AsideName(path, r.why, 1) : oldFileAside).c_str(),
                       oldFileAside.empty() ? "（その名前が使われていれば番号を付けて）" : "");
  else
    text += "このファイルは上書きしません。";
  text += r.why == PlayerFileRefusal::Newer
              ? "\n新しいバージョンのプログラムで使うか、このファイルを削除するか名前を変えて下さい。"
              : "\n直すには、このファイルを削除するか名前を変えて下さい。";
  return text;
}

// Marks what is to be told now (the report line, the box when wanted and the
// kind has one, again when boxAgain); false when nothing is left to tell.
// oldFileAside is the set-aside name a save used, empty before one: a box
// then names the first aside name.
bool TakeTell(const std::string& path, Refused& r, bool box, bool& report, bool& shown, const std::string& oldFileAside,
              bool boxAgain = false) {
  report = !r.reported;
  shown = box && TextOf(r.kind).box && (!r.boxed || boxAgain);
  r.reported = r.reported || report;
  r.boxed = r.boxed || shown;
  if (!report && !shown) return false;
  if (shown && TextOf(r.kind).savedOn) r.boxedAside = oldFileAside.empty() ? AsideName(path, r.why, 1) : oldFileAside;
  return true;
}

void Tell(const std::string& path, const Refused& r, bool report, bool box, const std::string& oldFileAside) {
  const std::string text = RefusalText(path, r, oldFileAside);
  if (report) WriteReport(text.c_str());
  if (box) ShowErrorBox(text.c_str());
}

}  // namespace

void RefusePlayerFile(const std::string& path, PlayerFileKind kind, PlayerFileRefusal why, bool box,
                      const std::string& stage) {
  Refused copy;
  bool report = false, shown = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Refused& r = g_files[Key(path)];
    r.kind = kind;
    r.why = why;
    r.stage = stage;
    r.refused = true;
    if (!TakeTell(path, r, box, report, shown, {})) return;
    copy = r;
  }
  Tell(path, copy, report, shown, {});
}

namespace {

// Tells a refused file what is not told yet, its box again with boxAgain;
// oldFileAside as for TakeTell.
void TellRefused(const std::string& path, const std::string& oldFileAside, bool boxAgain = false) {
  Refused copy;
  bool report = false, shown = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_files.find(Key(path));
    if (found == g_files.end() || !found->second.refused ||
        !TakeTell(path, found->second, true, report, shown, oldFileAside, boxAgain))
      return;
    copy = found->second;
  }
  Tell(path, copy, report, shown, oldFileAside);
}

}  // namespace

void TellRefusedPlayerFile(const std::string& path) { TellRefused(path, {}); }

void TellRefusedPlayerFileChosen(const std::string& path) { TellRefused(path, {}, true); }

void AcceptPlayerFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_files.find(Key(path));
  if (found != g_files.end()) found->second.refused = false;
}

bool IsRefusedPlayerFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_files.find(Key(path));
  return found != g_files.end() && found->second.refused;
}

PlayerSaveClearance ClearPlayerFileForSave(const std::string& path, PlayerSave how) {
  if (!IsRefusedPlayerFile(path)) return PlayerSaveClearance::Write;
  if (!FileExists(path)) {
    AcceptPlayerFile(path);  // gone meanwhile: nothing to keep
    return PlayerSaveClearance::Write;
  }
  return how == PlayerSave::Asked ? PlayerSaveClearance::SetAside : PlayerSaveClearance::Skip;
}

std::string PlayerFileAsideName(const std::string& path, int n) {
  PlayerFileRefusal why = PlayerFileRefusal::Damaged;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_files.find(Key(path));
    if (found != g_files.end()) why = found->second.why;
  }
  return AsideName(path, why, n);
}

void PlayerFileSetAside(const std::string& path, bool saved, const std::string& oldFileAside) {
  if (!saved) {
    TellRefused(path, oldFileAside);
    return;
  }
  Refused copy;
  bool report = false, shown = false, namedAnother = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_files.find(Key(path));
    if (found == g_files.end()) return;
    Refused& r = found->second;
    r.refused = false;
    if (oldFileAside.empty()) return;
    namedAnother = r.boxed && r.boxedAside != oldFileAside;
    TakeTell(path, r, true, report, shown, oldFileAside);
    copy = r;
  }
  Tell(path, copy, report, shown, oldFileAside);
  std::string text;
  FormatString(text, "%s を %s に名前を変えて残し、新しく保存します。", Shown(path).c_str(),
               Shown(oldFileAside).c_str());
  WriteReport(text.c_str());
  // The box named another name (the first aside name, taken when the save
  // came): the player is told the one used.
  if (namedAnother) ShowErrorBox(text.c_str());
}

void ForgetRefusedPlayerFiles() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_files.clear();
}
