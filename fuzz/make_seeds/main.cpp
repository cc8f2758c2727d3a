// Writes the seed inputs of the fuzz targets: make_fuzz_seeds <fuzz folder>
// fills <fuzz folder>/corpus/<target>/ with small valid files made by the
// project builder and the program's own savers, at the current data version
// and at older ones.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/boot/boot_data.h"
#include "app/input/key_config.h"
#include "app/main_wnd/wnd_placement.h"
#include "foundation/record.h"
#include "frontend/rankings.h"
#include "fuzz/fuzz_target.h"
#include "platform/files/write_guard.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "tools/builder/media/canvas.h"
#include "tools/builder/media/ogg_encode.h"
#include "tools/builder/media/sounds.h"
#include "tools/builder/project/project_builder.h"

namespace fs = std::filesystem;

namespace {

// Absolute, because the current folder moves to the work folder and then to one folder per data
// version while Seed keeps writing here.
fs::path g_corpus;

// Relative names such as "seed.tmp" resolve against the current folder. A file that can't be
// opened throws, which main turns into exit code 1.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A seed with the same target and name replaces the earlier one, so names must differ within a
// target. Binary mode keeps line feeds and zero bytes as they are.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path dir = g_corpus / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Builds the input of a target that takes its mode or kind from data[0] and the payload from data
// + 1. A literal passed as bytes ends at its first NUL; a std::string keeps its zeros.
std::string Prefixed(int first, const std::string& bytes) { return std::string(1, static_cast<char>(first)) + bytes; }

// The kind byte is looked up by name, so these seeds follow the order of kKinds in records.cpp.
// The suffix keeps versions side by side, as in "SaveData" and "SaveData_v500".
void RecordSeed(const std::string& kind, const std::string& bytes, const std::string& suffix = "") {
  const int k = RecordFileKind(kind);
  if (k < 0) throw std::runtime_error("no record kind " + kind);
  Seed("records", kind + suffix, Prefixed(k, bytes));
}

// The file a record's own saver writes.
template <typename T>
std::string Saved(T& record) {
  // Each call reuses seed.tmp in the current folder, so the bytes are read back at once, before
  // the next save replaces them.
  if (!record.SaveFile("seed.tmp")) throw std::runtime_error("cannot save a record");
  return ReadFile("seed.tmp");
}

// Writes a bare list through SaveRecordList, the form that LoadList in records.cpp reads with
// LoadRecordList. It shares seed.tmp with Saved.
template <typename T>
std::string SavedList(cVector<T>& list) {
  std::unique_ptr<cDataFile> file = CreateDataFile("seed.tmp");
  if (!file) throw std::runtime_error("cannot save a list");
  SaveRecordList(*file, list);
  // The file has to be closed before it is read back, and a failed close counts as a failed save.
  if (!CloseDataFile(file)) throw std::runtime_error("cannot save a list");
  return ReadFile("seed.tmp");
}

// A small BMP of any depth: 3x2 pixels, bottom-up unless topDown, with a
// colour table up to 8 bits and bit fields at 16 bits.
std::string SmallBmp(int bits, bool topDown) {
  const int width = 3, height = 2;
  // BMP rows are padded to a multiple of four bytes. Three pixels at 24 bits are 72 bits: (72 +
  // 31) / 32 * 4 = 12 bytes; at 1 bit the row still takes 4.
  const int stride = (width * bits + 31) / 32 * 4;
  const int colors = bits <= 8 ? 1 << bits : 0;
  const int masks = bits == 16 ? 12 : 0;
  // The pixels follow the 14-byte file header, the 40-byte info header, the masks and the colour
  // table: 54 at 24 bits, 54 + 12 = 66 at 16 bits, 54 + 256 * 4 = 1078 at 8 bits.
  const int offset = 14 + 40 + masks + colors * 4;
  std::string b;
  // Writes the low byte first, as BMP requires, whatever the byte order of the machine; u32 writes
  // its low half first in the same way.
  auto u16 = [&](int v) { b += char(v & 255), b += char(v >> 8 & 255); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  b += "BM";
  u32(offset + stride * height), u32(0), u32(offset);
  // A negative height marks rows stored from the top: -2 is written as 0xFFFFFFFE.
  u32(40), u32(width), u32(topDown ? uint32_t(-height) : uint32_t(height)), u16(1), u16(bits);
  // Compression 3 means bit fields, so a reader expects the three 5-6-5 masks written next; the
  // other depths use 0, plain pixels.
  u32(bits == 16 ? 3 : 0), u32(stride * height), u32(2835), u32(2835), u32(colors), u32(0);
  if (bits == 16) u32(0xF800), u32(0x07E0), u32(0x001F);
  for (int i = 0; i < colors; i++) b += char(i * 37), b += char(i * 91), b += char(255 - i), b += char(0);
  for (int y = 0; y < height; y++) {
    // Runs over the stride, not the width, so the padding bytes are written too and the file has
    // exactly the size its header gives.
    for (int x = 0; x < stride; x++) b += char((x * 53 + y * 17) & 255);
  }
  return b;
}

// Needs work to be the current folder: the project is written and read by full path, but the stage
// loaded for its lists, seed.tmp and seed.rpl are relative.
void ProjectSeeds(const fs::path& work) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = p.AddStage("Stage1", 20, 10);
  const int ground = s.AddBlock(builder::SolidBlock(builder::kImgGround));
  s.BlockRow(ground, 0, 19, 9);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 7);
  s.Chara(s.AddChara(builder::EnemyDef("walker", 1, 10, 100)), 10, 7);
  s.Item(s.AddItem(builder::ItemDef("coin", builder::kItemCoin)), 6, 6);
  s.Text("Hello #C1");
  p.AddMapStage(1, 1, "Stage1", "First");
  p.Options();
  p.FreeData();
  p.ReplayInfo();
  p.System().m_strTitle = "Seed";
  p.Write(work);

  // The order must match kDatabaseFiles in project_files.cpp, since the index becomes the first
  // byte of a database seed: 3 sends the bytes to SwordType.dat.
  const char* const lists[] = {"AnimeSet", "Anime", "Bmp_CharaExc", "SwordType", "Effect",
                               "CharaEffect", "ScrEffect", "Picture", "Sound", "Bgm"};
  for (int i = 0; i < 10; i++) {
    const std::string bytes = ReadFile(work / "data" / "database" / (std::string(lists[i]) + ".dat"));
    RecordSeed(lists[i], bytes);
    Seed("database", lists[i], Prefixed(i, bytes));
  }
  RecordSeed("Palette", ReadFile(work / "data" / "CommonPalette.cplt4"));
  RecordSeed("SystemData", ReadFile(work / "data" / "System.dat"));
  RecordSeed("WorldMap", ReadFile(work / "data" / "WorldMap.dat"));
  const std::string stage = ReadFile(work / "data" / "stg4" / "Stage1.stg4_000");
  RecordSeed("StageData", stage);
  // Without a kind byte, because FuzzStageLoad writes its whole input as the stage file.
  Seed("stage_load", "Stage1", stage);
  RecordSeed("OptionData", ReadFile(work / "user_data" / "Option.dat"));
  RecordSeed("ReplayInfo", ReadFile(work / "user_data" / "Replay.dat"));
  RecordSeed("FreeData", ReadFile(work / "user_data" / "Free.dat"));
  Seed("system_ini", "System.ini", ReadFile(work / "System.ini"));

  // The stage's palettes as lists.
  g_PlayStage.LoadFile("data\\stg4\\Stage1.stg4_000");
  // The lists come from the stage just loaded into g_PlayStage, which also supplies the stage for
  // the replay file further down.
  RecordSeed("BlockDefs", SavedList(g_PlayStage.m_vBlocks));
  RecordSeed("CharaDefs", SavedList(g_PlayStage.m_vCharas));
  RecordSeed("ItemDefs", SavedList(g_PlayStage.m_vItems));

  cSaveData save;
  save.ResetProgress(3);
  save.m_strRankName = "abc";
  save.UpdateStageRecord("Stage1", "Stage1", 0, 0, 0, 1200);
  const std::string saveBytes = Saved(save);
  RecordSeed("SaveData", saveBytes);
  Seed("save_files", "progress", saveBytes);
  cBootData boot;
  boot.m_bNoAsk = 1;
  RecordSeed("BootData", Saved(boot));
  cWndPlacement place;
  place.m_nX = 10, place.m_nY = 20, place.m_nWidth = 640, place.m_nHeight = 480;
  RecordSeed("WndPlacement", Saved(place));
  cRankSet ranks;
  ranks.m_vTables[0].Add("abc", 1500);
  ranks.m_vTables[2].Add("def", 9000);
  const std::string rankBytes = Saved(ranks);
  RecordSeed("RankSet", rankBytes);
  Seed("rankings", "ranks", rankBytes);

  cReplay log;
  // Each word goes with the run at the same index, so the two vectors must stay equally long. The
  // runs add up to 60 for both directions (30 + 30) and buttons (50 + 10).
  log.m_vDirWords = {0, 4};
  log.m_vDirRuns = {30, 30};
  log.m_vButtonWords = {0, 1};
  log.m_vButtonRuns = {50, 10};
  log.m_vChoices = {1};
  log.m_nSeed = 12345;
  RecordSeed("Replay", Saved(log));
  // This file carries the stage and the progress besides the log, unlike the bare cReplay record
  // above, so it is a seed for LoadReplayFile and not for the records target.
  if (!SaveReplayFile(log, "seed.rpl", g_PlayStage, g_PlayStage, save)) throw std::runtime_error("replay not saved");
  Seed("replay_file", "Stage1", ReadFile("seed.rpl"));
  // Gives the owner write permission in case the saver left the file read-only: some systems, such
  // as Windows, refuse to delete such a file, and main removes the whole work folder.
  fs::permissions("seed.rpl", fs::perms::owner_write, fs::perm_options::add);
}

// Files of older data versions, which the loaders convert: the same project
// and save data written at each version. A file is kept only when its loader
// reads it whole without damage, so every seed is what that version wrote.
void OlderSeeds(const fs::path& work) {
  // Same order as the list in ProjectSeeds, for the same reason: the index is the database
  // target's first byte.
  const char* const kinds[] = {"AnimeSet", "Anime",     "Bmp_CharaExc", "SwordType",  "Effect",
                               "CharaEffect", "ScrEffect", "Picture",   "Sound",      "Bgm"};
  for (int version : {150, 500, 760, 900}) {
    // A global that stays in force for the builder and the savers below, so everything that is to
    // be written at the old version has to happen before it is set back.
    nDataVersion = version;
    const fs::path dir = work / ("v" + std::to_string(version));
    fs::create_directories(dir);
    // Each version gets its own current folder, so its project files and seed.tmp don't mix with
    // those of another. The folder must exist before it can be entered.
    fs::current_path(dir);
    builder::cProjectBuilder p;
    builder::cStageBuilder& s = p.AddStage("Stage1", 20, 10);
    s.BlockRow(s.AddBlock(builder::SolidBlock(builder::kImgGround)), 0, 19, 9);
    s.Hero(s.AddChara(builder::HeroDef()), 2, 7);
    s.Chara(s.AddChara(builder::EnemyDef("walker", 1, 10, 100)), 10, 7);
    p.AddMapStage(1, 1, "Stage1", "First");
    p.Options();
    p.FreeData();
    p.ReplayInfo();
    p.Write(dir);
    cSaveData save;
    save.ResetProgress(3);
    save.UpdateStageRecord("Stage1", "Stage1", 0, 0, 0, 700);
    // Kept in memory until the version is set back, as the next Saved call overwrites the file.
    const std::string saveBytes = Saved(save);
    cRankSet ranks;
    ranks.m_vTables[0].Add("abc", 1500);
    const std::string rankBytes = Saved(ranks);
    cReplay log;
    log.m_vDirWords = {0, 4};
    log.m_vDirRuns = {30, 30};
    log.m_nSeed = 99;
    const std::string replayBytes = Saved(log);
    cBootData boot;
    const std::string bootBytes = Saved(boot);
    cWndPlacement place;
    place.m_nWidth = 640, place.m_nHeight = 480;
    const std::string placeBytes = Saved(place);
    // From here on the loaders run, under the current version as in the program. A Saved call
    // moved below this line would write a current file under an old version's name.
    nDataVersion = DATA_VERSION;

    const std::string suffix = "_v" + std::to_string(version);
    // Returns whether the file was kept. A target, when given, gets the same bytes without the
    // kind byte, for loaders that take the whole input as the file.
    auto keep = [&](const std::string& kind, const std::string& bytes, const char* target = nullptr) {
      const bool whole = RecordFileReadsWhole(RecordFileKind(kind), bytes);
      // Stands before the early return so that the state is cleared whether the file is kept or
      // dropped.
      ResetFuzzState();  // a damaged file may have asked to quit
      if (!whole) return false;
      RecordSeed(kind, bytes, suffix);
      if (target) Seed(target, kind + suffix, bytes);
      return true;
    };
    for (int i = 0; i < 10; i++) {
      const std::string bytes = ReadFile(dir / "data" / "database" / (std::string(kinds[i]) + ".dat"));
      // Done here and not through keep's target parameter, because the database target needs its
      // own index byte in front.
      if (keep(kinds[i], bytes)) Seed("database", kinds[i] + suffix, Prefixed(i, bytes));
    }
    keep("SystemData", ReadFile(dir / "data" / "System.dat"));
    keep("WorldMap", ReadFile(dir / "data" / "WorldMap.dat"));
    keep("StageData", ReadFile(dir / "data" / "stg4" / "Stage1.stg4_000"), "stage_load");
    keep("OptionData", ReadFile(dir / "user_data" / "Option.dat"));
    keep("ReplayInfo", ReadFile(dir / "user_data" / "Replay.dat"));
    keep("FreeData", ReadFile(dir / "user_data" / "Free.dat"));
    keep("SaveData", saveBytes, "save_files");
    keep("RankSet", rankBytes, "rankings");
    keep("Replay", replayBytes);
    keep("BootData", bootBytes);
    keep("WndPlacement", placeBytes);
  }
  fs::current_path(work);
}

void OtherSeeds() {
  KeyConfig keys;
  DefaultKeyConfig(keys);
  // The seed is the raw memory of the struct, so its size and layout are those of this build.
  Seed("key_config", "default", std::string(reinterpret_cast<const char*>(&keys), sizeof keys));
  keys.m_bOn = 1;
  Seed("key_config", "on", std::string(reinterpret_cast<const char*>(&keys), sizeof keys));
  // The length is explicit because the NUL between the arguments would end the string after
  // "-editor". The 32 bytes are 7 + 1 + 23 and the closing NUL, so FuzzCommandLine sees an empty
  // last argument.
  Seed("command_line", "editor", std::string("-editor\0\"data\\stg4\\Stage1.stg4\"", 32));
  Seed("command_line", "plain", "-editor");

  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (bool topDown : {false, true}) {
      const std::string name = std::to_string(bits) + (topDown ? "_topdown" : "");
      const std::string bmp = SmallBmp(bits, topDown);
      Seed("dib", name, bmp);
      if (!topDown) Seed("palette_files", name, bmp);
      // The mode byte: the six modes, a colour key on the 16-bit ones, the palette-index map on 8 bits.
      for (int mode = 0; mode < 6; mode++) {
        // FuzzSurface takes the mode from the low three bits, so the flags can be added freely:
        // mode 4 with the colour key is 4 | 8 = 12, and 12 & 7 gives 4 again.
        const int flags = mode | (mode % 3 == 1 ? 8 : 0) | (mode % 3 == 0 ? 16 : 0);
        // Bitmaps of 8 and 24 bits go to all six modes in both row orders. A bottom-up one of 16
        // bits goes to modes 1 and 4, where mode % 3 * 8 + 8 is 16.
        if (bits == 8 || bits == 24 || (bits == mode % 3 * 8 + 8 && !topDown)) {
          Seed("surface", name + "_mode" + std::to_string(mode), Prefixed(flags, bmp));
        }
      }
    }
  }
  builder::Canvas canvas(8, 8, 0);
  canvas.Rect(2, 2, 4, 4, 5);
  const std::string canvasBmp = builder::EncodeBmp8(canvas, builder::DemoPalette());
  Seed("palette_files", "canvas", canvasBmp);
  // 35 selects mode 3, as 35 & 7 = 3, and bit 5 asks for the mirrored copy.
  Seed("surface", "canvas_mirror", Prefixed(3 | 32, canvasBmp));

  Seed("wave", "sweep", builder::WaveFile(builder::Sweep(0.02, 400, 800, 0)));
  const std::string midi = builder::MidiFile(120, {{0, 0, 90, {{60, 240}, {64, 240}, {67, 480}}},
                                                   {9, 0, 100, {{36, 120}, {38, 120}}}});
  Seed("smf", "two_tracks", midi);
  Seed("smf_song", "two_tracks", midi);
  // A sawtooth from -0.5 to 0.46 that repeats every 25 samples, which is 441 Hz at 11025 samples a
  // second.
  Seed("vox", "tone", builder::EncodeOgg(1, 11025, 0.1f, 7, 2205, [](long f) { return (f % 25) / 25.0f - 0.5f; }));

  // Besides plain assignments these cover a division by zero and a sum one past the largest 32-bit
  // signed integer.
  for (const char* text : {"C1 = (3 + 4) * 2", "tg.hp = tg.hp - rand(1, 5)", "sys.scrlx = 30",
                           "V3 = C1 / 0", "F2 = -(2147483647 + 1) % 7", "hp = sp * 2 >= 3 && 1"}) {
    // Static, so it counts on across the loop and names the seeds e0 to e5.
    static int n = 0;
    Seed("expression", "e" + std::to_string(n++), text);
  }
  Seed("popup_text", "vars", Prefixed(1, "HP #C1 score #S2 var #V3 flow #F4"));
  Seed("popup_text", "choices", Prefixed(3, "Which? #Ryes#Rno#R"));
  Seed("popup_text", "refresh", Prefixed(5, "#C12 and \x82\xa0\x82\xa2"));
  // The second byte of the first Shift-JIS character is 0x5C, the code of a backslash, and must
  // not be taken for a folder separator.
  Seed("shift_jis", "mixed", "data\\\x83\x5c\x83\x74\x83\x67\\stage.stg4");
  // Ends in a lead byte with no second byte, so a decoder has to stop at the end of the input.
  Seed("shift_jis", "cut", "abc\x82\xa0\x82");
  Seed("shift_jis", "absolute", "/tmp/../x\\y/\x81");
  // Typed with 〜 (U+301C), which the path keeps in its UTF-8 bytes, a line feed inside.
  Seed("shift_jis", "kept", "data\\a\xE3\x80\x9C\\b\xE3\x80\x9C\n\xE3\x80\x9C.stg4");
  Seed("names", "plain", Prefixed(0, "data\\stg4\\Stage1.stg4"));
  // 17 is ranking mode 1 with bit 4 set, which makes FuzzNames use the variation numbers 1, 12 and
  // 3 instead of zeros.
  Seed("names", "challenge", Prefixed(1 | 16, "Stage2.stg4"));
  // 14 is ranking mode 2, replay name mode 1 and a cleared play. The name holds a 0x5C second byte
  // and characters that Windows forbids in file names.
  Seed("names", "own_name", Prefixed(2 | 4 | 8, "\x83\x5c\x83\x74\x83\x67:*?"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <fuzz folder>\n");
    return 2;
  }
  try {
    // Made absolute before the current folder changes; a relative argument would otherwise point
    // into the work folder.
    g_corpus = fs::absolute(argv[1]) / "corpus";
    // The random suffix keeps two runs at the same time out of each other's files.
    const fs::path work = fs::temp_directory_path() / ("fuzz_seeds_" + std::to_string(std::random_device()()));
    fs::create_directories(work);
    fs::current_path(work);
    ProjectSeeds(work);
    OtherSeeds();
    OlderSeeds(work);
    // Leaves the work folder before deleting it, as some systems can't remove the current folder.
    // The corpus folder exists by now because Seed has created it.
    fs::current_path(g_corpus);
    fs::remove_all(work);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  std::printf("seeds written to %s\n", g_corpus.string().c_str());
  return 0;
}
