// What characters' flows show, played headless through the whole program on
// a project of the builder: animations started by "アニメの実行" or by a
// waiting command's animation end after their frames and give the character
// its own animation back; pictures shown at a character's centre stay where
// they appeared while the hero walks away; "巨大化" takes scales above 10, up
// to the largest, with the block probes and every character effect drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_state.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "objects/fx/chara_effect_draw.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "platform/input/keyboard.h"
#include "stage/headless_play.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "flow_play_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace builder;

// Animation 1 of the project: image 5 for a tenth of a second, then image 6,
// marked looping, for a tenth.
constexpr int kRunAnime = 1, kRunImageA = kFrameHurt, kRunImageB = kFrameDead;
constexpr int kPicture = 1;
constexpr int kGiant = 20, kLargestScale = 255;

// Called after every frame the stage scene runs.
std::function<void(cStage&)> g_watch;

class cWatchedStage : public cStage {
 public:
  void Run() override {
    cStage::Run();
    if (g_watch) g_watch(*this);
  }
};

cScene* MakeWatched(iStageLink** link) {
  auto* stage = new cWatchedStage;
  if (link) *link = stage;
  return stage;
}

// A character that stands by: no side to hit or be hit by.
cCharaDef Bystander(const std::string& name, std::vector<cFlow> flows) {
  cCharaDef def = EnemyDef(name, kColSign, 1, 0);
  def.m_cFaction = 2;
  def.m_nBodyPower = 0;
  def.m_cInvincible = 2;
  for (cFlow& f : flows) def.m_vFlow.push_back(std::move(f));
  return def;
}

// A stage walled in, its floor the two bottom rows.
cStageBuilder& Floored(cProjectBuilder& p, const std::string& name, int width, int height = 15) {
  cStageBuilder& s = p.AddStage(name, width, height);
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  const int ground = s.AddBlock(SolidBlock(kImgGround));
  const int floor = height - 2, bottom = height - 1, right = width - 1;
  s.BlockRect(ground, 0, floor, right, bottom)
      .BlockRect(ground, 0, 0, 0, floor - 1)
      .BlockRect(ground, right, 0, right, floor - 1);
  return s;
}

// "Anime": the caller runs the animation by command every half second; the
// waiter's first command (a tenth) shows it as the command's animation.
void AddAnimeStage(cProjectBuilder& p) {
  cStageBuilder& s = Floored(p, "Anime", 20);
  s.Hero(s.AddChara(HeroDef(kColHero)), 2, 12);
  s.Chara(s.AddChara(Bystander("caller", {MakeFlow(kOnAlways, {RunAnime(kRunAnime), Wait(5)})})), 6, 12);
  cFlowCmd animated = Wait(1);
  animated.m_sAnime = kRunAnime;
  s.Chara(s.AddChara(Bystander("waiter", {MakeFlow(kOnAlways, {animated, Wait(40)})})), 9, 12);
}

// "Picture": the hero shows the picture at its own centre (position 1), the
// sign at the hero's (position 2); the hero walks right on the arrow key.
void AddPictureStage(cProjectBuilder& p) {
  cStageBuilder& s = Floored(p, "Picture", 60);
  cCharaDef hero = HeroDef(kColHero);
  hero.m_vFlow.push_back(MakeKeyHeldFlow(kDirRight, {Walk(3, 30, 1)}));
  hero.m_vFlow.push_back(MakeFlow(kOnAlways, {ShowPicture(kPicture, 1), Wait(999)}));
  s.Hero(s.AddChara(hero), 2, 12);
  s.Chara(s.AddChara(Bystander("sign", {MakeFlow(kOnAlways, {ShowPicture(kPicture, 2), Wait(999)})})), 5, 12);
}

// "Giant": one character made 20 times as large, and one at the largest scale
// that walks and runs every character effect in turn, on a stage that holds
// it (8,160 pixels a side).
void AddGiantStage(cProjectBuilder& p) {
  constexpr int kSide = 300, kRow = kSide - 3;
  cStageBuilder& s = Floored(p, "Giant", kSide, kSide);
  s.Hero(s.AddChara(HeroDef(kColHero)), kSide / 2 - 6, kRow);
  s.Chara(s.AddChara(Bystander("big", {MakeFlow(kOnAlways, {SetOwnStatus2(5, kGiant), Wait(999)})})), kSide / 2 - 2,
          kRow);
  std::vector<cFlowCmd> cmds = {SetOwnStatus2(5, 1000)};
  for (int effect = 1; effect < kCharaEffectKinds; ++effect) {
    cmds.push_back(CharaEffect(effect));
    cmds.push_back(GroundWalk(10, 1));
  }
  s.Chara(s.AddChara(Bystander("huge", {MakeFlow(kOnAlways, cmds)})), kSide / 2, kRow);
}

void WriteProject() {
  cProjectBuilder p;
  cDatabase& db = p.Database();
  cAnime& anime = db.m_vAnime.At(kRunAnime);
  anime.m_vFrame.assign(2, cAnimeFrame{});
  anime.m_vFrame[0].m_nImage = kRunImageA;
  anime.m_vFrame[0].m_nTime = 1;
  anime.m_vFrame[1].m_nImage = kRunImageB;
  anime.m_vFrame[1].m_nTime = 1;
  anime.m_vFrame[1].m_nLock = 1;
  db.m_vPicture.At(kPicture).m_strFile = "bmp\\Symbol.bmp";
  // Character effect k of kind k, for three tenths, its value going from 1 to 40.
  db.m_vCharaEffect.assign(kCharaEffectKinds, cCharaEffectDef{});
  for (int k = 0; k < kCharaEffectKinds; ++k) {
    cCharaEffectDef& e = db.m_vCharaEffect[k];
    e.m_nKind = k;
    const int params[kFxParamCount] = {3, 1, 40, 4, 3};
    std::copy(params, params + kFxParamCount, e.m_nParam);
  }
  AddAnimeStage(p);
  AddPictureStage(p);
  AddGiantStage(p);
  p.Write(fs::current_path());
  WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
}

class FlowDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeWatched);
    g_SceneMgr = {};
    WriteProject();
  }
  void TearDown() override {
    g_watch = nullptr;
    SetSceneFactory(kSceneStage, nullptr);
    plat::ReleaseAllKeys();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
    ResetProgramState();
    g_SceneMgr = {};
    bQuit = 0;
  }
  // Plays the stage headless for the frames, with the keys, writing the digest
  // as text; the digest's lines.
  static std::vector<std::string> Play(const std::string& stage, int frames, const std::string& keys = "") {
    return flow_play::PlayStageHeadless(builder::StageRef(stage), frames, keys);
  }
  static cNpc* Named(const std::string& name) {
    for (cNpc& c : g_Npcs)
      if (c.m_Def.m_strName == name) return &c;
    return nullptr;
  }
  testing_support::TempDir dir_;
};

// The stretches of frames a character showed the animation's images: their
// lengths, in order.
struct cShown {
  int lastPlayFrame = -1;
  std::vector<int> frames;  // the frame shown on each frame of play
  size_t maxRuns = 0;
  std::vector<int> Stretches() const {
    std::vector<int> out;
    int length = 0;
    for (int f : frames) {
      if (f == kRunImageA || f == kRunImageB) {
        ++length;
      } else if (length) {
        out.push_back(length);
        length = 0;
      }
    }
    return out;
  }
};

TEST_F(FlowDisplayTest, AnimationsStartedByFlowsEndAndTheRunListStaysShort) {
  std::map<std::string, cShown> shown;
  g_watch = [&shown](cStage& stage) {
    for (const char* name : {"caller", "waiter"}) {
      cNpc* c = Named(name);
      cShown& s = shown[name];
      if (!c || stage.m_nPlayFrames == s.lastPlayFrame) continue;
      s.lastPlayFrame = stage.m_nPlayFrames;
      s.frames.push_back(c->CurrentFrame(true));
      s.maxRuns = std::max(s.maxRuns, c->m_lAnimeRuns.size());
    }
  };
  const std::vector<std::string> digest = Play("Anime", 2400);
  ASSERT_GT(digest.size(), 2300u);

  // "アニメの実行" every 31 frames: 5 frames of the first image (the frame
  // that starts the run plays its first tick), 6 of the second, then the
  // character's own animation until the next.
  const cShown& caller = shown["caller"];
  EXPECT_EQ(caller.maxRuns, 1u);
  const std::vector<int> callerRuns = caller.Stretches();
  ASSERT_GT(callerRuns.size(), 60u);
  for (int length : callerRuns) ASSERT_EQ(length, 11);
  const auto first = std::find(caller.frames.begin(), caller.frames.end(), kRunImageA);
  ASSERT_LT(first + 12, caller.frames.end());
  EXPECT_EQ(std::vector<int>(first, first + 12), (std::vector<int>{5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, first[11]}));
  EXPECT_EQ(first[11], caller.frames.front()) << "the character's own frame";

  // The waiting command's animation starts with its lead-in skipped and holds
  // its looping frame for 6 further repetitions (the command's 6 frames) of
  // its 6 frames: 36 frames, the first tick played on its start frame.
  const cShown& waiter = shown["waiter"];
  EXPECT_EQ(waiter.maxRuns, 1u);
  const std::vector<int> waiterRuns = waiter.Stretches();
  ASSERT_GT(waiterRuns.size(), 5u);
  for (int length : waiterRuns) ASSERT_EQ(length, 35);
  EXPECT_EQ(std::count(waiter.frames.begin(), waiter.frames.end(), kRunImageA), 0);
}

TEST_F(FlowDisplayTest, PicturesAtTheHerosCentreStayWhereTheyAppeared) {
  // Per position kind: the stage positions the picture was drawn at, and the
  // hero's centre when it first was.
  std::map<int, std::set<std::pair<int, int>>> places;
  std::map<int, std::pair<double, double>> heroAtStart;
  std::map<int, double> offCentre;
  g_watch = [&](cStage& stage) {
    if (g_Heroes.empty()) return;
    const cHero& hero = g_Heroes[0];
    for (const cPicture& shownPicture : stage.m_lPictures) {
      cPicture pic = shownPicture;
      int x = 0, y = 0;
      pic.Place(&x, &y);
      const int kind = pic.m_nPosKind;
      places[kind].insert({x + int(stage.m_ScrollX.m_dPos), y + int(stage.m_ScrollY.m_dPos)});
      if (!heroAtStart.count(kind))
        heroAtStart[kind] = {hero.m_rcPos.m_dLeft + hero.m_nW / 2, hero.m_rcPos.m_dTop + hero.m_nH / 2};
      // The place is fixed from the centre: the picture's centre is on it.
      const auto [cx, cy] = heroAtStart[kind];
      const double off = std::max(std::abs(x + stage.m_ScrollX.m_dPos + pic.m_nW / 2 - cx),
                                  std::abs(y + stage.m_ScrollY.m_dPos + pic.m_nH / 2 - cy));
      offCentre[kind] = std::max(offCentre[kind], off);
    }
  };
  const std::vector<std::string> digest = Play("Picture", 260, "20 RIGHT 200\n");
  ASSERT_GT(digest.size(), 200u);
  const auto heroX = [](const std::string& line) { return std::atof(line.c_str() + line.find(" x=") + 3); };
  EXPECT_GT(heroX(digest.back()) - heroX(digest.front()), 300.0) << "the hero walks away";
  for (int kind : {1, 2}) {
    ASSERT_TRUE(places.count(kind)) << kind;
    EXPECT_EQ(places[kind].size(), 1u) << "position " << kind;
    EXPECT_LE(offCentre[kind], 1.0) << "position " << kind;
  }
}

TEST_F(FlowDisplayTest, GiantTakesScalesAboveTenUpToTheLargest) {
  int bigScale = 0, bigWidth = 0, bigBase = 0, hugeScale = 0;
  std::set<int> effects;
  g_watch = [&](cStage&) {
    if (cNpc* big = Named("big")) {
      bigScale = big->Scale();
      bigWidth = big->m_nW;
      bigBase = big->m_nBaseW;
    }
    if (cNpc* huge = Named("huge")) {
      hugeScale = std::max(hugeScale, huge->Scale());
      if (huge->m_nEffect) effects.insert(huge->m_nEffect);
    }
  };
  // Under the address checks a probe or a drawing beyond its buffer ends the run.
  Play("Giant", 200);
  EXPECT_EQ(bigScale, kGiant);
  EXPECT_EQ(bigWidth, bigBase * kGiant);
  EXPECT_EQ(hugeScale, kLargestScale);  // 1000 is held to what the scale byte holds
  EXPECT_EQ(effects.size(), size_t(kCharaEffectKinds - 1));
}

}  // namespace
