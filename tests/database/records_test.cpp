// Stored layouts of the database records: what each saves at the current
// version, and what each reads from files of older versions.
#include <gtest/gtest.h>

#include <memory>

#include "database/database.h"
#include "db_bytes.h"

using db_test::AnimeBody;
using db_test::Bytes;
using db_test::DbFolder;
using db_test::Hex;

namespace {

// Writes the record to out.dat in the folder and returns the bytes read back. Every call uses the
// same name, so the exact comparisons below also need SaveFile to replace what an earlier, perhaps
// longer, record left there.
std::string Saved(cRecord& record, const DbFolder& folder) {
  std::string path = (folder.path() / "out.dat").string();
  EXPECT_EQ(record.SaveFile(path), 1);
  return testing_support::ReadAll(path);
}

}  // namespace

TEST(DatabaseRecords, SaveAtTheCurrentVersion) {
  DbFolder folder;
  cBgmDef bgm;
  bgm.m_strFile = "bgm\\a.ogg";
  bgm.m_nVolume = 80;
  cSoundDef sound;  // the tag follows the file in memory but is stored first
  sound.m_strName = "s";
  sound.m_strFile = "w.wav";
  sound.m_nTag = 4;
  // A new cAnime already holds one frame, so m_vFrame[0] can be set without adding any. The saved
  // body then has a frame count of 1.
  cAnime anime;
  anime.m_vFrame[0].m_nImage = 2;
  anime.m_vFrame[0].m_nTime = 3;
  anime.m_vFrame[0].m_nLock = 1;
  anime.m_sValueA = 5;
  anime.m_cValueB = 6;
  anime.m_sValueC = 7;
  cSwordType sword;
  // Left untouched, so its expected body below is made of a new record's defaults: no tag, three
  // empty strings and one default sub entry.
  cCharaEffectDef fx;
  fx.m_nKind = 3;
  for (int i = 0; i < 5; i++) fx.m_nParam[i] = i + 1;
  cEffectDef effect;
  cBmpCharaExc bmp;
  cPictureDef picture;
  picture.m_strFile = "p";

  // 988 as a little-endian 32-bit integer: 0x03DC is stored as DC 03 00 00. SaveFile puts it in
  // front of each body.
  const std::string version = "DC030000";
  // Bodies are little-endian hex. In the first one, 2 integers follow (tag 0, then 0x50 = 80 for
  // the volume), then 2 strings. A string's length counts its terminator, so bgm\a.ogg has length
  // 0A; an empty string is stored as length 1 with no bytes after it.
  struct Case {
    cRecord* record;
    std::string body;
  } cases[] = {
      {&bgm, "02000000 00000000 50000000 02000000 01000000 0A000000 62676D5C612E6F676700"},
      {&sound, "01000000 04000000 02000000 02000000 7300 06000000 772E77617600"},
      {&picture, "01000000 00000000 02000000 01000000 02000000 7000"},
      {&anime,
       "03000000 0500 06 0700 01000000 01000000 01000000"
       " 03000000 02000000 03000000 01000000 00000000"},
      {&sword,
       "01000000 00000000 03000000 01000000 01000000 01000000 01000000"
       " 0A000000 00000000 00000000 01000000 00000000 00000000 00000000 00000000"
       " 00000000 00000000 01000000 00000000"},
      {&fx, "02000000 03000000 01000000 02000000 03000000 04000000 05000000 01000000 01000000"},
      {&effect,
       "04000000 00000000 20000000 20000000 00000000 02000000 01000000 01000000"
       " 01000000 02000000 00000000 01000000 00000000"},
      {&bmp, "03000000 00000000 00000000 02000000 02000000 01000000 01000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Saved(*c.record, folder), Hex(version + c.body)) << typeid(*c.record).name();
  }
}

namespace {

// Loads the folder's database into a fresh database object.
std::unique_ptr<cDatabase> Load(DbFolder&) {
  // LoadDatabase is given no path and the folder argument is not used here, so the DbFolder must
  // exist and its files must be written before this call. A failed load is reported, but the
  // object is still returned.
  auto db = std::make_unique<cDatabase>();
  EXPECT_EQ(db->LoadDatabase(), 1);
  return db;
}

// Builds one animation set as version v stores it: the offsets with their count in front, one
// string, then the animations. Animation i is named "a" plus i and has one frame with image i and
// time 2, so a test can tell by the image which animation it got.
Bytes AnimeSetBody(int v, int anims) {
  Bytes b;
  b.I32(v < 119 ? 2 : 3).I32(10).I32(20);
  // The third offset is stored from version 119 on. The count written before it must agree, 2 or
  // 3, since the two are chosen separately.
  if (v >= 119) b.I32(30);
  b.I32(1).Str("set").I32(anims);
  for (int i = 0; i < anims; i++) b.Add(AnimeBody(v, "a" + std::to_string(i), {{i, 2, 0}}));
  return b;
}

// Returns the names in set order, so one comparison checks the number of animations, their order
// and which ones were added.
std::vector<std::string> Names(const cAnimeSet& set) {
  std::vector<std::string> names;
  for (int i = 0; i < set.AnimeCount(); i++) names.push_back(set.Anime(i).m_strName);
  return names;
}

}  // namespace

// At 118 and 120 a set ends with exactly four animations: two stored ones gain the last two basic
// names, six stored ones lose a4 and a5. At 128 six stay six, but a shorter set is still filled up
// to four. Missing places are filled by position, so an empty set gets all four basic names.
TEST(DatabaseRecords, AnimationSetsAreBroughtToTheFourBasicAnimations) {
  struct Case {
    int version, anims;
    std::vector<std::string> names;
  } cases[] = {
      {118, 2, {"a0", "a1", "飛行", "飛行移動"}},
      {120, 6, {"a0", "a1", "飛行", "飛行移動"}},
      {128, 6, {"a0", "a1", "a2", "a3", "a4", "a5"}},
      // A newer set with fewer than four animations is padded as well.
      {128, 2, {"a0", "a1", "飛行", "飛行移動"}},
      {128, 0, {"立ち", "立ち移動", "飛行", "飛行移動"}},
  };
  for (const Case& c : cases) {
    DbFolder folder;
    folder.Write("AnimeSet.dat", c.version, 1, AnimeSetBody(c.version, c.anims));
    auto db = Load(folder);
    const cAnimeSet& set = db->m_vAnimeSet.At(0);
    EXPECT_EQ(Names(set), c.names) << c.version << " " << c.anims;
    EXPECT_EQ(set.m_nOffsetA, 10);
    // Version 118 stores only 10 and 20, so the third offset stays 0; the later versions read 30.
    EXPECT_EQ(set.m_nOffsetC, c.version < 119 ? 0 : 30);
    // Without stored animations, animation 1 is one that loading made up, and its image is not
    // fixed by the file. Otherwise image 1 shows that a1 kept its place and its frames when the
    // set was padded or cut.
    if (c.anims > 0) {
      EXPECT_EQ(set.Anime(1).m_vFrame.At(0).m_nImage, 1);
    }
  }
}

TEST(DatabaseRecords, AnimationsBeforeVersion55HaveNoSmallValues) {
  DbFolder folder;
  // The first body has one frame with image 3, time 4 and lock 1. The other two have no frames.
  Bytes bodies = AnimeBody(54, "old", {{3, 4, 1}});
  bodies.Add(AnimeBody(54, "none", {}));
  bodies.Add(AnimeBody(54, "x", {}));
  folder.Write("Anime.dat", 54, 3, bodies);
  auto db = Load(folder);
  ASSERT_EQ(db->m_vAnime.Count(), 3);
  const cAnime& old = db->m_vAnime[0];
  EXPECT_EQ(old.m_strName, "old");
  EXPECT_EQ(old.m_vFrame.Count(), 1);
  EXPECT_EQ(old.m_vFrame[0].m_nLock, 1);
  // An appended record keeps its defaults for what the file does not hold.
  const cAnime& appended = db->m_vAnime[2];
  // The second value starts at 1, not 0, so a reader that cleared the three values for old files
  // would fail here.
  EXPECT_EQ(appended.m_sValueA, 0);
  EXPECT_EQ(appended.m_cValueB, 1);
  EXPECT_EQ(appended.m_sValueC, 0);
  // A frame count of 0 leaves no frames (the default frame is removed).
  EXPECT_TRUE(db->m_vAnime[1].m_vFrame.empty());
}

namespace {

// Builds a sword type as version v stores it: no integers before 151, one (the tag) from then on,
// followed by three strings and one sub entry for each element of times.
Bytes SwordBody(int v, int32_t tag, const std::vector<int32_t>& times) {
  Bytes b;
  if (v < 151) {
    b.I32(0);
  } else {
    b.I32(1).I32(tag);
  }
  b.I32(3).Str("sw").Str("a.bmp").Str("b.bmp").I32(static_cast<int32_t>(times.size()));
  for (int32_t t : times) {
    // From 138 on a sub entry has ten integers instead of eight. The added pair, 0 and 1, sits
    // after the first two and moves the rest back: 1 2 3 4 5 6 7 t becomes 1 2 0 1 3 4 5 6 7 t.
    // The closing 0 is the entry's string count.
    if (v < 138) {
      b.I32(8).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(t).I32(0);
    } else {
      b.I32(10).I32(1).I32(2).I32(0).I32(1).I32(3).I32(4).I32(5).I32(6).I32(7).I32(t).I32(0);
    }
  }
  return b;
}

}  // namespace

// The tag 7 is in the files of 152 and 153 but is kept only at 153; at 152 it is read past and
// left 0. Version 150 has no tag at all.
TEST(DatabaseRecords, SwordTypesByVersion) {
  struct Case {
    int version;
    int32_t tagRead;
    // The stored flips are 0 and 1, the reverse of the defaults 1 and 0 that version 137 leaves. A
    // wrong version check therefore shows as swapped values.
    int32_t flipX, flipY;
  } cases[] = {{137, 0, 1, 0}, {150, 0, 0, 1}, {152, 0, 0, 1}, {153, 7, 0, 1}};
  for (const Case& c : cases) {
    DbFolder folder;
    folder.Write("SwordType.dat", c.version, 2,
                 SwordBody(c.version, 7, {2, 9}).Add(SwordBody(c.version, 7, {})));
    auto db = Load(folder);
    ASSERT_EQ(db->m_vSwordType.Count(), 2);
    const cSwordType& s = db->m_vSwordType[0];
    EXPECT_EQ(s.m_nTag, c.tagRead) << c.version;
    EXPECT_EQ(s.m_strFile2, "b.bmp");
    ASSERT_EQ(s.m_vSub.Count(), 2);
    for (const cSwordTypeSub& sub : s.m_vSub) {
      EXPECT_EQ(sub.m_nFlipX, c.flipX) << c.version;
      EXPECT_EQ(sub.m_nFlipY, c.flipY) << c.version;
      // 3 and 7 stand after the added pair, so they land in these members only if the reader takes
      // the right number of integers for the version.
      EXPECT_EQ(sub.m_nSide, 3);
      EXPECT_EQ(sub.m_nHeight, 7);
    }
    EXPECT_EQ(s.m_vSub[1].m_nTime, 9);
    // The second type stores no sub entries, so the one a new type starts with must be gone after
    // loading.
    EXPECT_TRUE(db->m_vSwordType[1].m_vSub.empty());
  }
}

// Before 172 the size members keep their defaults, 0 and 2, though the case lists 1 and 4. From
// 172 on the size is brought into 1 to 16: 0 and -3 become 1, 40 becomes 16. This happens even
// when m_nSizeOn is 0.
TEST(DatabaseRecords, CharacterBitmapsByVersionWithTheSizeClamped) {
  struct Case {
    int version;
    int32_t sizeOn, size;  // stored (from 172 on)
    int32_t tag, sizeOnRead, sizeRead;
  } cases[] = {
      {151, 1, 4, 0, 0, 2},  // no tag block yet, no size values
      {152, 1, 4, 0, 0, 2},  // a tag, cleared below 153
      {171, 1, 4, 5, 0, 2},
      {172, 1, 4, 5, 1, 4},
      {172, 1, 0, 5, 1, 1},   // the layout divides 16 by the size
      {172, 1, 40, 5, 1, 16},
      {172, 0, -3, 5, 0, 1},
  };
  for (const Case& c : cases) {
    Bytes b;
    // The leading integer count must match what the next two lines add: nothing at 151, the tag
    // from 152 on, the tag and both size values from 172 on.
    b.I32(c.version < 152 ? 0 : c.version < 172 ? 1 : 3);
    if (c.version >= 152) b.I32(5);
    if (c.version >= 172) b.I32(c.sizeOn).I32(c.size);
    b.I32(2).Str("n").Str("c.bmp");
    DbFolder folder;
    folder.Write("Bmp_CharaExc.dat", c.version, 1, b);
    auto db = Load(folder);
    const cBmpCharaExc& e = db->m_vBmpCharaExc.At(0);
    EXPECT_EQ(e.m_strFile, "c.bmp") << c.version;
    EXPECT_EQ(e.m_nTag, c.tag) << c.version;
    EXPECT_EQ(e.m_nSizeOn, c.sizeOnRead) << c.version;
    EXPECT_EQ(e.m_nSize, c.sizeRead) << c.version;
  }
}

TEST(DatabaseRecords, EffectsByVersion) {
  struct Case {
    int version;
    int32_t tagRead;
  } cases[] = {{150, 0}, {152, 0}, {153, 6}};
  for (const Case& c : cases) {
    Bytes b;
    // The tag 6 comes before the width, so reading it at 150, or skipping it at 152, would shift
    // the width, the height and all that follows.
    if (c.version < 151) {
      b.I32(3);
    } else {
      b.I32(4).I32(6);
    }
    b.I32(16).I32(24).I32(1).I32(2).Str("e").Str("e.bmp");
    // Two frames, each an integer count of 2, the image, the time and a string count of 0: first 7
    // and 3, then 8 and 4.
    b.I32(2).I32(2).I32(7).I32(3).I32(0).I32(2).I32(8).I32(4).I32(0);
    // A second effect without frames.
    b.I32(c.version < 151 ? 3 : 4);
    if (c.version >= 151) b.I32(0);
    b.I32(32).I32(32).I32(0).I32(2).Str("").Str("").I32(0);
    DbFolder folder;
    folder.Write("Effect.dat", c.version, 2, b);
    auto db = Load(folder);
    const cEffectDef& e = db->m_vEffect.At(0);
    EXPECT_EQ(e.m_nTag, c.tagRead) << c.version;
    EXPECT_EQ(e.m_nWidth, 16);
    EXPECT_EQ(e.m_nHeight, 24);
    EXPECT_EQ(e.m_nScalable, 1);
    ASSERT_EQ(e.m_vFrame.Count(), 2);
    EXPECT_EQ(e.m_vFrame[1].m_nImage, 8);
    EXPECT_EQ(e.m_vFrame[1].m_nTime, 4);
    // The second effect starts right after the first one's last frame, so it also shows that the
    // first was read to its exact end.
    EXPECT_TRUE(db->m_vEffect.At(1).m_vFrame.empty());
  }
}

// Every file stores the parameters 5, 0, 32, 2, 0. Below 511, kinds 4 and 5 of the character
// effects get 2 as the fifth. For the screen effects at 400, kind 7 gets 10 and kind 6 gets 8,
// while kind 10 has its fourth parameter changed from 2 to 8. Other kinds read back as stored.
TEST(DatabaseRecords, OldEffectDefinitionsGainTheirLastParameter) {
  struct Case {
    const char* file;
    int version;
    int32_t kind;
    std::vector<int32_t> read;
  } cases[] = {
      {"CharaEffect.dat", 510, 4, {5, 0, 32, 2, 2}},
      {"CharaEffect.dat", 511, 4, {5, 0, 32, 2, 0}},
      {"CharaEffect.dat", 510, 5, {5, 0, 32, 2, 2}},
      {"CharaEffect.dat", 510, 10, {5, 0, 32, 2, 0}},
      {"CharaEffect.dat", 510, 6, {5, 0, 32, 2, 0}},
      {"ScrEffect.dat", 400, 7, {5, 0, 32, 2, 10}},
      {"ScrEffect.dat", 400, 6, {5, 0, 32, 2, 8}},
      {"ScrEffect.dat", 400, 10, {5, 0, 32, 8, 0}},
      {"ScrEffect.dat", 400, 5, {5, 0, 32, 2, 0}},
      {"ScrEffect.dat", 400, 4, {5, 0, 32, 2, 0}},  // kind 4 is a character wave only
  };
  for (const Case& c : cases) {
    // Entry 0 is always "no effect", so the record under test is entry 1.
    Bytes one;
    // The same layout that the current version saves: 2, the kind, five parameters, then one
    // string.
    one.I32(2).I32(c.kind).I32(5).I32(0).I32(32).I32(2).I32(0).I32(1).Str("fx");
    DbFolder folder;
    folder.Write(c.file, c.version, 2, Bytes().Add(one).Add(one));
    auto db = Load(folder);
    const cCharaEffectDef& fx = std::string(c.file) == "ScrEffect.dat"
                                    ? static_cast<const cCharaEffectDef&>(db->m_vScrEffect.At(1))
                                    : db->m_vCharaEffect.At(1);
    EXPECT_EQ(fx.m_nKind, c.kind);
    // The whole array is compared, so a change to a parameter that should have stayed also fails.
    EXPECT_EQ(std::vector<int32_t>(fx.m_nParam, fx.m_nParam + 5), c.read)
        << c.file << " " << c.version << " kind " << c.kind;
  }
}

// The stored tag 4 is dropped at 152 and kept at 813. Music stores a volume only from 814 on;
// before that it reads as 100, and the stored 80 differs from that default on purpose of telling
// them apart.
TEST(DatabaseRecords, MediaDefinitionsByVersion) {
  struct Case {
    int version;
    int32_t tagRead, volumeRead;
  } cases[] = {{150, 0, 100}, {152, 0, 100}, {813, 4, 100}, {814, 4, 80}};
  for (const Case& c : cases) {
    Bytes media;  // picture and sound
    media.I32(c.version < 151 ? 0 : 1);
    if (c.version >= 151) media.I32(4);
    media.I32(2).Str("n").Str("f");
    Bytes music;
    // The integer count covers the tag and the volume: 0, then 1 from 151 on, then 2 from 814 on.
    music.I32(c.version < 151 ? 0 : c.version < 814 ? 1 : 2);
    if (c.version >= 151) music.I32(4);
    if (c.version >= 814) music.I32(80);
    music.I32(2).Str("n").Str("f");
    DbFolder folder;
    folder.Write("Picture.dat", c.version, 1, media);
    folder.Write("Sound.dat", c.version, 1, media);
    // Three records: the third is appended to the two defaults.
    folder.Write("Bgm.dat", c.version, 3, Bytes().Add(music).Add(music).Add(music));
    auto db = Load(folder);
    EXPECT_EQ(db->m_vPicture.At(0).m_nTag, c.tagRead) << c.version;
    EXPECT_EQ(db->m_vPicture.At(0).m_strFile, "f");
    EXPECT_EQ(db->m_vSound.At(0).m_nTag, c.tagRead) << c.version;
    EXPECT_EQ(db->m_vSound.At(0).m_strName, "n");
    ASSERT_EQ(db->m_vBgm.Count(), 3);
    // Index 2 is the appended record, so the volume of 100 in older files is what a new record
    // starts with.
    EXPECT_EQ(db->m_vBgm[2].m_nTag, c.tagRead) << c.version;
    EXPECT_EQ(db->m_vBgm[2].m_nVolume, c.volumeRead) << c.version;
    EXPECT_EQ(db->m_vBgm[2].m_strFile, "f");
  }
}
