// Flows in a few lines: a flow with its trigger and conditions, the conditions
// and the commands the demo and the tests need, made of the program's own
// records (cFlow, cFlowCmd, cCond, cCondList, cEdMove, cEdShot).
//
//   def.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {builder::GroundWalk(10, 10)}));
//   def.m_vFlow.push_back(builder::MakeFlow(builder::kOnBlockLeftRight, {builder::Turn(builder::kTurnAwayFromBlock)}));
//   item.m_vCmd.push_back(builder::AsSystem(builder::Code("sys.score = sys.score + 10")));
//
// Times are in tenths of a second, speeds in tenths of a pixel per frame,
// heights and distances in half blocks (16 pixels), as the records store them.
// Every command comes with exactly the parameter count of its kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/cond.h"
#include "database/ed_shot.h"
#include "database/flow.h"

namespace builder {

// Trigger kinds of a flow (the stored numbers).
enum eTrigger : int8_t {
  kOnAlways = 0,            // every frame while the flow is not running
  kOnDeath = 5,
  kOnCharaHit = 6,          // body contact with another character
  kOnItemHit = 10,
  kOnBlockHit = 11,         // a block on any side
  kOnBlockLeftRight = 12,   // a block at the left or right side
  kOnLanding = 17,
  kOnStageStart = 25,       // runs to its end at once during stage set-up
  kOnFlowOperation = 26,    // never fired; started by a flow operation
};

// A flow: its trigger, its commands in order and its conditions (all must hold,
// or one is enough with anyHolds). An empty condition list always holds.
cFlow MakeFlow(eTrigger trigger, std::vector<cFlowCmd> cmds, std::vector<cCond> conds = {}, bool anyHolds = false);
// The same with a flow id, the number flow operations address it by.
cFlow MakeFlowWithId(int id, eTrigger trigger, std::vector<cFlowCmd> cmds, std::vector<cCond> conds = {});

// A flow started on every frame while the player holds exactly the
// direction `dirWord` (the key state's bits, kDirRight etc.), with no test of
// the buttons.
cFlow MakeKeyHeldFlow(uint16_t dirWord, std::vector<cFlowCmd> cmds);
// A flow started on every frame while the player holds button `button` (1 to
// 8: Z X C V A S D F on the keyboard), whatever the other keys.
cFlow MakeButtonHeldFlow(int button, std::vector<cFlowCmd> cmds);
// The same while the player holds any one of the direction words (a key and
// its diagonals, say: walking on while jumping).
cFlow MakeKeyHeldFlow(std::vector<uint16_t> dirWords, std::vector<cFlowCmd> cmds);

// ---- conditions ----

// Distance shapes of a distance condition.
enum eDistanceShape : int8_t { kAcross = 0, kInFront = 1, kBehind = 2, kUpDown = 3, kCircle = 6 };
// The hero is within halfBlocks (x 16 pixels) of the character, measured by the shape.
cCond HeroWithin(int halfBlocks, eDistanceShape shape = kAcross);
// A condition of `kind` on variable `number` compared with `value` by the operator `op`.
cCond VarCompares(int kind, int number, int value, int op);
// Stage variable `number` equals `value`.
cCond StageVarIs(int number, int value);
// Flow variable A (1) or B (2) of the running flow equals `value`: a status
// condition whose left operand is the flow variable and whose right one a constant.
cCond FlowVarIs(int flowVar, int value);

// ---- movement ----

// "ウエイト": nothing but the time.
cFlowCmd Wait(int tenths);
// "地上折り返し移動": walks forwards at the speed for the time, turning back at
// floor edges and when bumped; shows the moving animation.
cFlowCmd GroundWalk(int speedTenths, int tenths);
// "直線移動" by direction: dirChoice indexes the direction labels (0 front,
// 1 back, 2 left, 3 right, 6 up, 7 down ...).
cFlowCmd Walk(int dirChoice, int speedTenths, int tenths);

// "突撃移動": at the speed for the time towards the character in target slot
// `slot` (0..3), the velocity aimed once and turned by `angle` degrees.
cFlowCmd Charge(int slot, int speedTenths, int tenths, int angle = 0);

// "向き変更" choices.
enum eTurn : int32_t {
  kTurnLeft = 0,
  kTurnRight = 1,
  kTurnToTarget1 = 2,
  kTurnFromTarget1 = 3,
  kTurnToBlock = 10,        // towards the side of the last block hit
  kTurnAwayFromBlock = 11,  // away from it: back from a wall
};
// Acts on a character whose facing is fixed (the character default).
cFlowCmd Turn(eTurn choice);
// "ジャンプ" of a fixed height (height mode 0, parameter 2 the height in half
// blocks); the sound plays when the jump starts (0 none).
cFlowCmd Jump(int heightHalfBlocks, int sound = 0);

// ---- attacks ----

// "ターゲットの設定": the hero into target slot `slot` (0..3); nothing found empties it.
cFlowCmd TargetHero(int slot = 0);
// Shot settings of one straight shot fired forwards that aims at the hero
// ("主人公を狙う"): graphic on the shot sheet, speed, lifetime and power; the
// shot takes the user's faction.
cEdShot AimedShotSettings(int graphic, int speedTenths, int lifeTenths, int power);
// "ショット": fires at its first frame and every tenth of a second while it
// lasts (a time of 0 fires once); the sound plays with each volley (0 none).
cFlowCmd Shot(const cEdShot& settings, int tenths = 0, int sound = 0);

// "アイテム召喚": one item of the stage's item palette entry `entry`, placed in
// front of the character in the direction choice `dirChoice` (as Walk's) and
// moved by the offsets (pixels, not mirrored by the facing).
cFlowCmd SummonItem(int entry, int dirChoice, int offsetX = 0, int offsetY = 0);
// A summon of the kind (CMD_SUMMON_BLOCK, CMD_SUMMON_CHARA or CMD_SUMMON_ITEM)
// placed as SummonItem places its item; the block mode, the count asked for
// (parameter 0) and the rest stay 0 for the caller to set.
cFlowCmd Summon(int kind, int entry, int dirChoice, int offsetX = 0, int offsetY = 0);

// ---- flow, stage and message ----

// "メッセージ" in the centre of the screen, fixed on it, outlined. With tenths 0
// it shows until the advance key, else for that time; with wait the flow and the
// game wait for it.
cFlowCmd Message(const std::string& text, int tenths = 0, bool wait = true);
// A waiting message whose text offers choices ("#R<value>" marks one, "#R<value>_D"
// the default one); the chosen value goes to flow variable A.
cFlowCmd ChoiceMessage(const std::string& text);

// "フローの操作" operations and which flows they address.
enum eFlowOp : int32_t { kFlowStart = 0, kFlowEnd = 1, kFlowPause = 2, kFlowResume = 3, kFlowDelete = 4, kFlowHalt = 5 };
// The operation on the character's own flows with the id, applied only when
// every condition of `onlyIf` holds (no conditions: always).
cFlowCmd FlowOperation(eFlowOp op, int flowId, std::vector<cCond> onlyIf = {});

// "ステージクリア" next-stage choices.
enum eNextStage : int32_t { kNextInOrder = 0, kNextByNumber = 1, kNextByPath = 2, kWorldClear = 3 };
// Clears the stage; the next stage's start facing is the facing at the clear.
cFlowCmd StageClear(eNextStage next, int stageNumber = 0);

// "コードの実行": one line of the expression language, e.g. "sys.score = sys.score + 10".
cFlowCmd Code(const std::string& expression);
// "効果音の再生".
cFlowCmd PlaySound(int sound);

// "ステータスの操作": a destination (a status of an object, a common or stage
// variable, or a flow variable) changed by an operator and an operand (a
// constant, a random number, a status, a variable or a flow variable). The 25
// parameters are placed by the layout of objects/status_op_layout.h.
struct StatusOpArgs {
  int32_t destination = 0, varScope = 0, varNumber = 0, subject = 0, item = 0, flowVar = 1;
  int32_t operation = 0;
  int32_t operand = 0, constant = 0, randA = 0, randB = 0;
  int32_t opdVarScope = 0, opdVarNumber = 0, opdSubject = 0, opdItem = 0, opdFlowVar = 1;
  int32_t percent = 0, hpSpMode = 0, showGauge = 0, skipInvincible = 0;
  int32_t coordMode = 0, opdCoordMode = 0, yRef = 2, opdYRef = 0;
  int32_t report = 0;
};
cFlowCmd StatusOp(const StatusOpArgs& args);
// System values of the status operation (subject 5).
enum eSysStatus : int32_t { kSysTime = 0, kSysScore = 3, kSysLives = 4 };
// Adds `amount` to a system value.
cFlowCmd AddToSystemValue(eSysStatus item, int amount);

// "ステータスの操作2" on the character itself: flag status `status` (0
// vanish ... 5 "巨大化" the scale, 6 moving with the automatic scroll) = value.
cFlowCmd SetOwnStatus2(int status, int value);

// ---- graphics ----

// "アニメの実行": animation `anime` of the database starts on the character,
// or with stop its running copies are removed.
cFlowCmd RunAnime(int anime, bool stop = false);
// "キャラエフェクトの実行" of character effect `effect`, run normally.
cFlowCmd CharaEffect(int effect);
// "ピクチャーの表示" of picture `picture` at display position `position` (0
// screen centre, 1 the character's centre, 2 the hero's centre ...), moving
// with the stage, until the stage ends; the flow goes on at once.
cFlowCmd ShowPicture(int picture, int position);

// "アレンジ": binds parameter `param` of the next command of `kind` (a system
// command's kind + 15) to variable `var` of the source (0 common, 1 stage,
// 2 character, 3 flow variable) by the operation (0 =, 1 +, 2 -, 3 x, 4 /,
// 5 remainder, 6 percent).
cFlowCmd Arrange(int kind, int param, int operation, int source, int var);

// System "フローの変更": 0 adds the flows, 1 replaces the flows of the ID with
// them, 2 deletes the flows of the ID (ID 0: every flow).
cFlowCmd ChangeFlows(int operation, int flowId, std::vector<cFlow> flows = {});

// A character command of the kinds that have a system twin ("ステージクリア" and
// later) as an item's system command: the system flag set, the kind less 15.
cFlowCmd AsSystem(cFlowCmd cmd);

}  // namespace builder
