// FireShots with its direction choice and angles, SpawnShot, the summon
// placements and the aim angle toward the owner's target.
#include "objects/shot/shot_fire.h"

#include "database/block_def.h"
#include "database/item_def.h"
#include "database/palette.h"
#include "foundation/text.h"
#include "objects/move/move_support.h"
#include "objects/shot/dir_choice.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/stage_globals.h"

using objmath::TruncToInt;

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kChoiceInput = 12;

// Codes of the direction choices 0..11 for an owner facing left and right.
constexpr int kChoiceCodes[12][2] = {{2, 3}, {3, 2}, {2, 2}, {3, 3}, {6, 7},   {7, 6},
                                     {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}};

// Keeps the index into ShotFormationTable within bounds; callers give up on -1.
int ValidFormation(int kind) { return kind >= 0 && kind < kShotFormations ? kind : -1; }

// The angle of repetition i: mirrored for an owner facing right, spread at random.
int RepetitionAngle(const cEdShot& e, const cChara& owner, int i) {
  // Angle 30 with step 10 gives repetition 2 the angle 50, or 310 when mirrored. The random spread
  // comes after the mirroring and is drawn anew on each call.
  int a = e.m_sAngle + e.m_sAngleStep * i;
  if (e.m_cAngleMirror && owner.m_nFacing != 0) a = 360 - a;
  if (e.m_sAngleRand != 0) a += GetRandRange(-e.m_sAngleRand, e.m_sAngleRand);
  return a;
}

// AimAngle reads the target's m_rcScreen, so FireShots brings it up to date for side 1 before any
// formation runs. An empty target slot is skipped.
void RefreshOnSide1(cChara* c) {
  if (c && c->m_nSide == 1) c->UpdateScreenRect();
}

// The palette entry of a summon, or null when the palette has none.
template <typename T>
T* Entry(cVector<T>& common, cVector<T>& stage, const cEdShot& e) {
  // The result points into the palette itself, so it holds only while that list is not resized.
  cVector<T>& list = e.m_cSummonPalette == 0 ? common : stage;
  return e.m_sSummon >= 0 && e.m_sSummon < list.Count() ? &list[e.m_sSummon] : nullptr;
}

// A summon goes through the same formation table as a shot, as a single repetition with index 0.
// An unknown formation places nothing.
void PlaceSummon(cChara& owner, int kind, const cEdShot& e, int w, int h) {
  const int formation = ValidFormation(e.m_cFormation);
  if (formation < 0) return;
  ShotSpawn spawn;
  spawn.m_nIndex = 0;
  spawn.m_dSpeed = 1.0;
  spawn.m_nW = w;
  spawn.m_nH = h;
  spawn.m_nDirCode = ShotDirCode(e.m_cDir, owner);
  spawn.m_nOffX = TruncToInt(e.GetOffsetX(0, owner.m_nFacing != 0 ? 1 : 0));
  spawn.m_nOffY = TruncToInt(e.GetOffsetY(0, owner.m_nFacing != 0 ? 1 : 0));
  owner.UpdateScreenRect();
  ShotFormationTable[formation](owner, kind, e, spawn);
}

}  // namespace

int ShotDirCode(int choice, const cChara& owner) {
  const int right = owner.m_nFacing != 0 ? 1 : 0;
  // The row is the choice and the column the facing: choice 0 gives 2 or 3, the way the owner
  // faces, while choice 2 gives 2 for both.
  if (choice >= 0 && choice < kChoiceInput) return kChoiceCodes[choice][right];
  if (choice == kChoiceInput) {
    const cFlowState* flow = g_pStageWorld ? g_pStageWorld->m_pCurFlow : nullptr;
    // Without a current flow the input counts as index 0, which gives the facing direction.
    return DirChoiceToCode(flow ? flow->m_nStartDir : 0, 0, right);
  }
  return 0;
}

// Angles start at left and rise by way of up: left 0, up 90, right 180, down 270. An unknown code
// counts as left.
int ShotBaseAngle(int code) {
  switch (code) {
    case 2: return 0;
    case 3: return 180;
    case 6: return 90;
    case 7: return 270;
    case 8: return 45;
    case 9: return 315;
    case 10: return 135;
    case 11: return 225;
    default: return 0;
  }
}

// Takes a point in stage pixels and gives an angle on the scale of ShotBaseAngle. Without a target
// or a stage it points straight ahead. The scroll branch also overwrites spawn.m_dSpeed, so the
// caller must read the speed after this call.
double AimAngle(double x, double y, cChara& owner, const cEdShot& settings, ShotSpawn& spawn) {
  cChara* target = owner.m_vTargets.At(settings.m_cTargetA);
  if (!target || !g_pStageWorld) return owner.m_nFacing != 0 ? 180 : 0;
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  auto moving = [](const cScrollAxis& a) { return a.m_dSpeed != 0 && !a.m_bAtLimit; };
  // Leading is needed only while the target is carried by a moving scroll and the shot is not; in
  // the other cases the target's present place is aimed at.
  if ((moving(ax) || moving(ay)) && !settings.m_cScrollSync && target->m_bSyncScroll) {
    // Made up for the scroll: the velocity that meets the moving target.
    const double n = steps::CountD();
    // The repetition's speed as in FireShots, but per sub-step; the result is multiplied by n
    // again before it goes into the spawn record.
    const double v = (settings.m_sSpeed + static_cast<double>(settings.m_sSpeedStep) * spawn.m_nIndex) * 0.1 / n;
    double vx = 0, vy = 0;
    int dir = 0;
    // Both points are given on the screen, hence the scroll position is taken off the start point.
    AimVelocity(vx, vy, dir, target, x - ax.m_dPos, y - ay.m_dPos, target->ScreenCentreX(), target->ScreenCentreY(), v,
                false, true, false);
    spawn.m_dSpeed = objmath::Sqrt(vx * vx + vy * vy) * n;
    return objmath::Atan2(vy, vx) * kRadToDeg + 180;
  }
  const cRectI& r = target->m_rcScreen;
  // The target's centre is brought from screen to stage pixels: edges 100 and 131 give 100 + 16 =
  // 116, plus the scroll position.
  const double dx = TruncToInt(ax.m_dPos) + r.m_nLeft + (r.m_nRight - r.m_nLeft + 1) / 2 - x;
  const double dy = TruncToInt(ay.m_dPos) + r.m_nTop + (r.m_nBottom - r.m_nTop + 1) / 2 - y;
  // Adding 180 moves the zero from right to left: a target straight to the right has an arc
  // tangent of 0 and gives 180. The extra half makes a later cut to whole degrees round to the
  // nearest.
  return objmath::Atan2(dy, dx) * kRadToDeg + 180 + 0.5;
}

// Makes the one object described by the spawn record. Kinds outside these four cases, swords among
// them, make nothing here.
void SpawnShot(cChara& owner, int kind, const cEdShot& e, ShotSpawn& spawn) {
  iStageWorld* world = g_pStageWorld;
  if (!world) return;
  const double x = spawn.m_nX, y = spawn.m_nY;
  const int facing = owner.m_nFacing;
  switch (kind) {
    case SHOT_CMD_SHOT: {
      cShot made;
      made.Setup(world->m_nNextObjId, &owner, SHOT_CMD_SHOT, e, spawn);
      // The links must name the shot in the stage's list, not the local one, which is destroyed at
      // the end of this case. That is why Link runs on the returned reference.
      cShot& stored = world->AddShot(made);
      ++world->m_nNextObjId;
      stored.Link();
      break;
    }
    case SHOT_CMD_SUMMON_BLOCK: {
      // The same palette choice as in Entry, with which the PlaceSummon functions test the index
      // beforehand.
      cVector<cBlockDef>& list = e.m_cSummonPalette == 0 ? g_CommonPalette.m_vBlock : g_PlayStage.m_vBlockPalette;
      world->SummonBlockAt(x, y, facing, e, list.At(e.m_sSummon));
      break;
    }
    case SHOT_CMD_SUMMON_CHARA: {
      cVector<cCharaDef>& list = e.m_cSummonPalette == 0 ? g_CommonPalette.m_vChara : g_PlayStage.m_vCharaPalette;
      const cCharaDef& def = list.At(e.m_sSummon);
      // Mode 1 takes the summoner's group, mode 2 the faction in the settings, and other modes the
      // faction of the character's definition.
      const int faction = e.m_cFactionMode == 1   ? owner.m_nPassGroup
                          : e.m_cFactionMode == 2 ? e.m_cFaction
                                                  : def.OwnFaction();
      world->SummonCharaAt(x, y, facing, &owner, e, def, faction);
      break;
    }
    case SHOT_CMD_SUMMON_ITEM: {
      cVector<cItemDef>& list = e.m_cSummonPalette == 0 ? g_CommonPalette.m_vItem : g_PlayStage.m_vItemPalette;
      world->SummonItemAt(x, y, facing, e, list.At(e.m_sSummon));
      break;
    }
    default: break;
  }
}

void FireShots(cChara& owner, const cEdShot& e) {
  const int formation = ValidFormation(e.m_cFormation);
  if (formation < 0) return;
  // 1. Size, direction and the screen rectangles taking part.
  const int size = (e.m_cSize > 0 ? e.m_cSize : 1) * 16;
  // Found once, so the whole volley shares one direction even though angle, speed and range change
  // with each repetition.
  const int code = ShotDirCode(e.m_cDir, owner);
  RefreshOnSide1(&owner);
  if (e.m_cTargetA >= 0 && e.m_cTargetA < owner.m_vTargets.Count()) RefreshOnSide1(owner.m_vTargets[e.m_cTargetA]);
  if (e.m_cTargetB >= 0 && e.m_cTargetB < owner.m_vTargets.Count()) RefreshOnSide1(owner.m_vTargets[e.m_cTargetB]);
  // 2. The first repetition's values.
  int angle = RepetitionAngle(e, owner, 0);
  double speed = e.m_sSpeed * 0.1;
  const double speedStep = e.m_sSpeedStep * 0.1;
  int range = e.m_sRange, life = e.m_sLife;
  const int facing = owner.m_nFacing != 0 ? 1 : 0;
  // 3. The repetitions.
  for (int i = 0; i <= e.m_cCount; ++i) {
    ShotSpawn spawn;
    spawn.m_nIndex = i;
    spawn.m_dSpeed = speed;
    spawn.m_nAngle = angle;
    spawn.m_nRange = range;
    spawn.m_nLife = life;
    spawn.m_nW = spawn.m_nH = size;
    spawn.m_nDirCode = code;
    spawn.m_nOffX = TruncToInt(e.GetOffsetX(i, facing));
    spawn.m_nOffY = TruncToInt(e.GetOffsetY(i, facing));
    ShotFormationTable[formation](owner, SHOT_CMD_SHOT, e, spawn);
    // Speeds grow by addition: 30 with step 5 gives 3.0, 3.5 and 4.0 pixels per frame.
    speed += speedStep;
    // This also runs after the last repetition, so with a random spread a volley takes m_cCount +
    // 2 values from GetRandRange. Keep that number if the random sequence has to stay the same.
    angle = RepetitionAngle(e, owner, i + 1);
    range += e.m_sRangeStep;
    life += e.m_sLifeStep;
  }
}

void PlaceSummonBlock(cChara& owner, const cEdShot& e) {
  if (!Entry(g_CommonPalette.m_vBlock, g_PlayStage.m_vBlockPalette, e)) return;
  // Emptied before the placement, so cells left from an earlier summon do not mix with those of
  // this one.
  if (e.m_cBlockMode == 2 && g_pStageWorld) g_pStageWorld->m_vChangedCells.clear();
  PlaceSummon(owner, SHOT_CMD_SUMMON_BLOCK, e, 32, 32);
}

void PlaceSummonChara(cChara& owner, const cEdShot& e) {
  const cCharaDef* def = Entry(g_CommonPalette.m_vChara, g_PlayStage.m_vCharaPalette, e);
  // Characters of other kinds are not summoned, even when the palette has the entry.
  if (!def || def->CharaKind() != 1) return;
  PlaceSummon(owner, SHOT_CMD_SUMMON_CHARA, e, def->m_cScale * 32, def->m_cScale * 32);
}

void PlaceSummonItem(cChara& owner, const cEdShot& e) {
  const cItemDef* def = Entry(g_CommonPalette.m_vItem, g_PlayStage.m_vItemPalette, e);
  if (!def) return;
  // The size follows the item's scale: a scale of 2 asks the formation for a place of 64 by 64
  // pixels.
  PlaceSummon(owner, SHOT_CMD_SUMMON_ITEM, e, def->m_cScale * 32, def->m_cScale * 32);
}
