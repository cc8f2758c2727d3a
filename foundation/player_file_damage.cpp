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
};

std::mutex g_lock;
std::map<std::string, Refused> g_files;  // by the file's path on disk

std::string Key(const std::string& path) { return plat::ToNativePath(path); }

const KindText& TextOf(PlayerFileKind kind) { return kKinds[static_cast<int>(kind)]; }

// The name the file is set aside under: the first of "<path><suffix>",
// "<path><suffix>2", ... from number n on that names nothing; n becomes its number.
std::string AsideName(const std::string& path, PlayerFileRefusal why, int& n) {
  const char* suffix = why == PlayerFileRefusal::Newer ? ".newer" : ".damaged";
  for (;; ++n) {
    std::string name = path + suffix;
    if (n > 1) name += std::to_string(n);
    if (!FileExists(name) || n >= 999) return name;
  }
}

// A name in the text cannot start a line of its own.
std::string Shown(const std::string& path) { return EscapeControlChars(ShownPath(path).c_str()); }

// The text of the refusal: what is wrong, what the game does, what the player can do.
std::string RefusalText(const std::string& path, const Refused& r) {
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
  int n = 1;
  if (kind.savedOn)
    AppendFormatString(text, "\n%sときは、このファイルを %s に名前を変えて残してから保存します。", kind.savedOn,
                       Shown(AsideName(path, r.why, n)).c_str());
  else
    text += "このファイルは上書きしません。";
  text += r.why == PlayerFileRefusal::Newer
              ? "\n新しいバージョンのプログラムで使うか、このファイルを削除するか名前を変えて下さい。"
              : "\n直すには、このファイルを削除するか名前を変えて下さい。";
  return text;
}

// Marks what is to be told now (the report line, the box when wanted and the
// kind has one); false when nothing is left to tell.
bool TakeTell(Refused& r, bool box, bool& report, bool& shown) {
  report = !r.reported;
  shown = box && TextOf(r.kind).box && !r.boxed;
  r.reported = r.reported || report;
  r.boxed = r.boxed || shown;
  return report || shown;
}

void Tell(const std::string& path, const Refused& r, bool report, bool box) {
  const std::string text = RefusalText(path, r);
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
    if (!TakeTell(r, box, report, shown)) return;
    copy = r;
  }
  Tell(path, copy, report, shown);
}

void TellRefusedPlayerFile(const std::string& path) {
  Refused copy;
  bool report = false, shown = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_files.find(Key(path));
    if (found == g_files.end() || !found->second.refused || !TakeTell(found->second, true, report, shown)) return;
    copy = found->second;
  }
  Tell(path, copy, report, shown);
}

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

bool ClearPlayerFileForSave(const std::string& path, PlayerSave how) {
  Refused r;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_files.find(Key(path));
    if (found == g_files.end() || !found->second.refused) return true;
    r = found->second;
  }
  if (!FileExists(path)) {
    AcceptPlayerFile(path);  // gone meanwhile: nothing to keep
    return true;
  }
  if (how == PlayerSave::Automatic) return false;
  TellRefusedPlayerFile(path);
  const std::string shown = ShownPath(path);
  // A name found free may still be taken by a link to nothing: the next is tried.
  int n = 1;
  for (int tries = 0; tries < 8; ++tries, ++n) {
    const std::string aside = AsideName(path, r.why, n);
    if (plat::RenameFile(path, aside)) {
      AcceptPlayerFile(path);
      WriteReportF("%s を %s に名前を変えて残し、新しく保存します。", shown.c_str(), ShownPath(aside).c_str());
      return true;
    }
  }
  const char* format = "%s の名前を変えられないため、保存しませんでした。";
  if (TextOf(r.kind).box)
    WriteReportErrF(format, shown.c_str());
  else
    WriteReportF(format, shown.c_str());
  return false;
}

void ForgetRefusedPlayerFiles() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_files.clear();
}
