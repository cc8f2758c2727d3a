// Loading the database files in order with their fix-ups and failures, the
// derived step and effect tables, and the counts later definitions read.
#include "database/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "database/database_counts.h"
#include "db_bytes.h"

using db_test::AnimeBody;
using db_test::Bytes;
using db_test::DbFolder;

namespace {

Bytes NamedPicture(const std::string& name) {
  return Bytes().I32(1).I32(0).I32(2).Str(name).Str(name + ".bmp");
}

Bytes SwordBodies(int count) {
  Bytes b;
  for (int i = 0; i < count; i++) b.I32(1).I32(i).I32(3).Str("").Str("").Str("").I32(0);
  return b;
}

Bytes FxBody(int32_t kind) {
  return Bytes().I32(2).I32(kind).I32(1).I32(2).I32(3).I32(4).I32(5).I32(1).Str("");
}

}  // namespace

TEST(Database, DefaultContents) {
  cDatabase db;
  EXPECT_EQ(db.m_vAnimeSet.Count(), 1);
  EXPECT_EQ(db.m_vAnimeSet[0].m_vAnime.Count(), 4);
  EXPECT_EQ(db.m_vAnimeSet[0].m_vAnime[3].m_strName, "飛行移動");
  ASSERT_EQ(db.m_vAnime.Count(), 2);
  EXPECT_EQ(db.m_vAnime[0].m_strName, "なし");
  EXPECT_EQ(db.m_vAnime[1].m_strName, "アクションA");
  EXPECT_EQ(db.m_vSwordType.Count(), 1);
  EXPECT_EQ(db.m_vSwordType[0].m_vSub.At(0).m_nTime, 1);
  EXPECT_EQ(db.m_vSwordType[0].m_vSub.At(0).m_nFlipX, 1);
  for (int n : {db.m_vBmpCharaExc.Count(), db.m_vEffect.Count(), db.m_vCharaEffect.Count(),
                db.m_vScrEffect.Count(), db.m_vPicture.Count(), db.m_vSound.Count(),
                db.m_vBgm.Count()}) {
    EXPECT_EQ(n, 2);
  }
  EXPECT_EQ(db.m_vBmpCharaExc[1].m_nSize, 2);
  EXPECT_EQ(db.m_vEffect[1].m_nWidth, 32);
  EXPECT_EQ(db.m_vScrEffect[1].m_nKind, 1);
  EXPECT_EQ(db.m_vBgm[1].m_nVolume, 100);
  EXPECT_TRUE(db.m_vCharaEffectRev.empty());
  EXPECT_TRUE(db.m_vScrEffectRev.empty());
}

TEST(Database, EmptyFilesKeepTheDefaultsAndEntryZeroHasNoEffect) {
  DbFolder folder;
  folder.Write("Anime.dat", 988, -1, Bytes());
  folder.Write("CharaEffect.dat", 988, 1, FxBody(5));
  folder.Write("ScrEffect.dat", 988, 2, FxBody(3).Add(FxBody(3)));
  cDatabase db;
  ASSERT_EQ(db.LoadDatabase(), 1);
  ASSERT_EQ(db.m_vAnime.Count(), 2);
  EXPECT_EQ(db.m_vAnime[1].m_strName, "アクションA");
  ASSERT_EQ(db.m_vCharaEffect.Count(), 1);
  EXPECT_EQ(db.m_vCharaEffect[0].m_nKind, 0);
  EXPECT_EQ(db.m_vCharaEffect[0].m_nParam[4], 5);
  EXPECT_EQ(db.m_vScrEffect[0].m_nKind, 0);
  EXPECT_EQ(db.m_vScrEffect[1].m_nKind, 3);
}

TEST(Database, OldSwordListsAreLimitedTo128) {
  struct Case {
    int version, count, loaded;
  } cases[] = {{827, 130, 128}, {828, 130, 130}, {827, 100, 100}};
  for (const Case& c : cases) {
    DbFolder folder;
    folder.Write("SwordType.dat", c.version, c.count, SwordBodies(c.count));
    cDatabase db;
    ASSERT_EQ(db.LoadDatabase(), 1);
    ASSERT_EQ(db.m_vSwordType.Count(), c.loaded) << c.version << " " << c.count;
    EXPECT_EQ(db.m_vSwordType.At(c.loaded - 1).m_nTag, c.loaded - 1);
  }
}

TEST(Database, FailuresStopTheLoadAtTheirFile) {
  struct Case {
    const char* what;
    std::string report;
  } cases[] = {
      {"missing", "data/database/Picture.dat の読み込みに失敗しました！\r\n"},
      {"newer",
       "data/database/Picture.dat の読み込みに失敗しました！\r\n"
       "実行ファイル(.exe)より上位のバージョンのファイルは使用できません。\r\n"},
      // A record count the rest of the file cannot hold.
      {"damaged", "data/database/Picture.dat の読み込みに失敗しました！\r\n"},
  };
  for (const Case& c : cases) {
    DbFolder folder;
    folder.Write("Anime.dat", 988, 1, AnimeBody(988, "read", {{1, 1, 0}}));
    folder.Write("ScrEffect.dat", 988, 1, FxBody(4));
    folder.Write("Sound.dat", 988, 1, NamedPicture("s"));
    const std::string what = c.what;
    if (what == "missing") folder.Remove("Picture.dat");
    if (what == "newer") folder.Write("Picture.dat", 989, 1, NamedPicture("p"));
    if (what == "damaged") folder.Write("Picture.dat", 988, 1000, NamedPicture("p"));
    cDatabase db;
    EXPECT_EQ(db.LoadDatabase(), 0) << what;
    EXPECT_EQ(folder.Report(), c.report) << what;
    // Lists read before keep their new contents; the fix-up of entry 0 did not run.
    EXPECT_EQ(db.m_vAnime.At(0).m_strName, "read");
    EXPECT_EQ(db.m_vScrEffect.At(0).m_nKind, 4);
    // The failed list and the later ones keep their defaults.
    EXPECT_EQ(db.m_vPicture.Count(), 2);
    EXPECT_EQ(db.m_vPicture.At(0).m_strName, "");
    EXPECT_EQ(db.m_vSound.Count(), 2);
    EXPECT_EQ(db.m_vSound.At(0).m_strName, "");
  }
}

TEST(Database, RecordCountsAreBoundByTheSmallestStoredRecord) {
  // A sound of version 988 stores at least 20 bytes: two counts, the tag and
  // two empty strings; before version 151 it has no tag (16 bytes).
  auto sounds = [](int version, int count) {
    Bytes b;
    for (int i = 0; i < count; i++) {
      if (version >= 151) b.I32(1).I32(0);
      else b.I32(0);
      b.I32(2).Str("").Str("");
    }
    return b;
  };
  Bytes zeros;
  for (int i = 0; i < 8000; i++) zeros.I32(0);
  struct Case {
    const char* what;
    int version, count;
    Bytes bodies;
    int loaded;  // 0: refused
  } cases[] = {
      {"as many as the bytes hold", 988, 1600, sounds(988, 1600), 1600},
      {"one more than the bytes hold", 988, 1601, sounds(988, 1600), 0},
      {"an old file's smaller records", 150, 2000, sounds(150, 2000), 2000},
      // 32,000 zero bytes read as 4,000 bodies of two empty counts: each
      // shorter than a sound.
      {"a file of zeros", 988, 1000, zeros, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbFolder folder;
    folder.Write("Sound.dat", c.version, c.count, c.bodies);
    cDatabase db;
    EXPECT_EQ(db.LoadDatabase(), c.loaded ? 1 : 0);
    EXPECT_EQ(db.m_vSound.Count(), c.loaded ? c.loaded : 2);
    if (!c.loaded) { EXPECT_EQ(folder.Report(), "data/database/Sound.dat の読み込みに失敗しました！\r\n"); }
  }
}

TEST(Database, TheWholeDatabaseLoadsAndFeedsTheCounts) {
  DbFolder folder;
  Bytes sword = Bytes().I32(1).I32(0).I32(3).Str("").Str("").Str("").I32(3);
  for (int32_t t : {6, 0, 14}) {
    sword.I32(10).I32(0).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(t).I32(0);
  }
  folder.Write("SwordType.dat", 988, 1, sword);
  folder.Write("Picture.dat", 988, 3,
               NamedPicture("a").Add(NamedPicture("b")).Add(NamedPicture("c")));
  g_Database = cDatabase();
  ASSERT_EQ(g_Database.LoadDatabase(), 1);
  EXPECT_EQ(GetDbCount(DB_ANIME_SET), 1);
  EXPECT_EQ(GetDbCount(DB_ANIME), 2);
  EXPECT_EQ(GetDbCount(DB_SWORD_TYPE), 1);
  EXPECT_EQ(GetDbCount(DB_PICTURE), 3);
  EXPECT_EQ(GetDbCount(DB_BGM), 2);
  EXPECT_EQ(GetSwordFrameTimes(0), (cVector<int32_t>{6, 0, 14}));
}

TEST(Database, SwordFrameTimesOfABadTypeAreFatalAndUseTypeZero) {
  DbFolder folder;
  g_Database = cDatabase();
  EXPECT_EQ(GetSwordFrameTimes(3), (cVector<int32_t>{1}));
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(GetDbCount(static_cast<eDbList>(42)), 0);
  TakePendingCloseRequest();
}

namespace {

cAnime MakeAnime(const std::vector<db_test::FrameSpec>& frames) {
  cAnime a;
  a.SetFrameCount(static_cast<int>(frames.size()));
  for (size_t j = 0; j < frames.size(); j++) {
    a.m_vFrame[j].m_nImage = frames[j].image;
    a.m_vFrame[j].m_nTime = frames[j].time;
    a.m_vFrame[j].m_nLock = frames[j].lock;
  }
  return a;
}

std::vector<std::vector<int>> Rows(const AnimeStepList& steps) {
  std::vector<std::vector<int>> rows;
  for (const AnimeStep& s : steps) rows.push_back({s.frame, s.duration, s.flag});
  return rows;
}

using Table = std::vector<std::vector<int>>;

}  // namespace

TEST(Database, AnimationStepTables) {
  cDatabase db;
  db.m_vAnime = {MakeAnime({{10, 4, 1}, {11, 2, 0}}),
                 MakeAnime({{20, 2, 0}, {21, 3, 1}, {22, 1, 0}}), MakeAnime({}),
                 MakeAnime({{30, 0, 0}})};
  cVector<AnimeStepList> steps(7);
  db.BuildAnimeFrameTables(steps);
  ASSERT_EQ(steps.Count(), 4);
  // Animation 0 is the empty entry: no durations, locked, restarting.
  EXPECT_EQ(Rows(steps[0]), (Table{{10, 0, 1}, {11, 0, 1}, {-2, 0, 1}}));
  // Times in tenths become 1/60 s frames; locked from the first marked frame on.
  EXPECT_EQ(Rows(steps[1]), (Table{{20, 12, 0}, {21, 18, 1}, {22, 6, 1}, {-4, 0, 0}}));
  EXPECT_EQ(Rows(steps[2]), (Table{{-4, 0, 0}}));
  EXPECT_EQ(Rows(steps[3]), (Table{{30, 0, 0}, {-4, 0, 0}}));

  // Played by the pattern player (forced: the steps of animation 0 are locked):
  // the one-shot ends on its end step, a zero-time frame moves on after one
  // call, the empty entry loops.
  cAnimePattern player;
  player.SetPatterns(steps);
  ASSERT_EQ(player.SetPattern(1, 1), 1);
  std::vector<int> frames;
  for (int i = 0; i < 36; i++) frames.push_back(player.Step());
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 20), 11);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 21), 18);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), 22), 6);
  EXPECT_EQ(frames.back(), kAnimeEnd);
  // The locked steps refuse an unforced switch.
  EXPECT_EQ(player.SetPattern(0, 0), 1);  // the end step carries no lock
  EXPECT_EQ(player.Step(), 11);
  EXPECT_EQ(player.Step(), 10);
  EXPECT_EQ(player.SetPattern(3, 0), 0);
  EXPECT_EQ(player.SetPattern(3, 1), 1);
  EXPECT_EQ(player.Step(), kAnimeEnd);
}

TEST(Database, EffectStepTables) {
  cDatabase db;
  db.m_vEffect.resize(2);
  db.m_vEffect[1].m_vFrame.resize(2);
  db.m_vEffect[1].m_vFrame[1].m_nImage = 5;
  db.m_vEffect[1].m_vFrame[1].m_nTime = 3;
  cVector<AnimeStepList> steps;
  db.BuildEffectFrameTables(steps);
  ASSERT_EQ(steps.Count(), 2);
  EXPECT_EQ(Rows(steps[0]), (Table{{0, 0, 1}, {-2, 0, 1}}));
  EXPECT_EQ(Rows(steps[1]), (Table{{0, 6, 0}, {5, 18, 0}, {-4, 0, 0}}));
}

TEST(Database, FrameTimesNearTheIntLimitHoldInsideTheIntRange) {
  // Frame times are tenths of a second and steps count sixths of them: stored
  // times whose six-fold leaves the int range give the nearest int.
  const std::vector<db_test::FrameSpec> frames = {
      {1, INT_MAX - 5, 0}, {2, 357913941, 0}, {3, INT_MIN + 7, 0}, {4, 357913942, 0}};
  DbFolder folder;
  folder.Write("Anime.dat", 988, 2, AnimeBody(988, "", {}).Add(AnimeBody(988, "long", frames)));
  Bytes effects;
  for (int e = 0; e < 2; e++) {
    effects.I32(4).I32(0).I32(32).I32(32).I32(0).I32(2).Str("").Str("fx.bmp");
    effects.I32(static_cast<int32_t>(frames.size()));
    for (const db_test::FrameSpec& f : frames) effects.I32(2).I32(f.image).I32(f.time).I32(0);
  }
  folder.Write("Effect.dat", 988, 2, effects);
  cDatabase db;
  ASSERT_EQ(db.LoadDatabase(), 1);
  cVector<AnimeStepList> anime, effect;
  db.BuildAnimeFrameTables(anime);
  db.BuildEffectFrameTables(effect);
  const Table expected = {{1, INT_MAX, 0}, {2, 2147483646, 0}, {3, INT_MIN, 0}, {4, INT_MAX, 0}, {-4, 0, 0}};
  ASSERT_EQ(anime.Count(), 2);
  EXPECT_EQ(Rows(anime[1]), expected);
  ASSERT_EQ(effect.Count(), 2);
  EXPECT_EQ(Rows(effect[1]), expected);
  EXPECT_EQ(Rows(effect[0]), (Table{{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {-2, 0, 1}}));
}

namespace {

// A stand-in for the run-time effect states: records how it was prepared and,
// like the real one, runs a reversed entry backwards by exchanging the start
// and end values in the working copy of its definition.
struct FakeState {
  int index = -1, mode = -1, start = 0;
  void Setup(int i, int m) {
    index = i;
    mode = m;
    if (m == 1) {
      cCharaEffectDef& def = g_Database.m_vCharaEffectRev.At(i);
      std::swap(def.m_nParam[1], def.m_nParam[2]);
    }
    start = (m == 0 ? g_Database.m_vCharaEffect : g_Database.m_vCharaEffectRev).At(i).m_nParam[1];
  }
};

}  // namespace

TEST(Database, PreparedTablesAfterLoading) {
  g_Database = cDatabase();
  g_Database.m_vCharaEffect.resize(3);
  g_Database.m_vCharaEffect[2].m_nParam[1] = 10;
  g_Database.m_vCharaEffect[2].m_nParam[2] = 90;
  g_Database.m_vCharaEffectRev.resize(7);
  g_Database.m_vScrEffect.resize(1);
  cEffectStateVector<FakeState> charaFx, charaFxRev, screenFx, screenFxRev;
  screenFx.Resize(5);
  g_Database.PrepareDerivedTables(charaFx, charaFxRev, screenFx, screenFxRev);

  ASSERT_EQ(g_Database.m_vCharaEffectRev.Count(), 3);
  ASSERT_EQ(charaFx.Count(), 3);
  ASSERT_EQ(charaFxRev.Count(), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(charaFx.At(i).index, i);
    EXPECT_EQ(charaFx.At(i).mode, 0);
    EXPECT_EQ(charaFxRev.At(i).index, i);
    EXPECT_EQ(charaFxRev.At(i).mode, 1);
  }
  // The reversed entry ran from the working copy; the definition is untouched.
  EXPECT_EQ(charaFx.At(2).start, 10);
  EXPECT_EQ(charaFxRev.At(2).start, 90);
  EXPECT_EQ(g_Database.m_vCharaEffect[2].m_nParam[1], 10);
  EXPECT_EQ(screenFx.Count(), 1);
  EXPECT_EQ(g_Database.m_vScrEffectRev.Count(), 1);
  EXPECT_EQ(vAnimeSteps.Count(), 2);
  EXPECT_EQ(vEffectSteps.Count(), 2);
}
