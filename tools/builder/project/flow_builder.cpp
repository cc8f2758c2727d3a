/*
 * Puts together flows and their commands as plain values that the caller stores in its own
 * records. Character commands start in Command(), which takes the parameter count from the kind
 * table and fills the list with zeros, so a builder writes only the parameters it cares about.
 * Movement, shot and condition settings sit in separate records that are attached to the command
 * before they are filled. MakeFlow gathers finished commands and conditions, and the key and
 * button variants add a key step to its result. No state is kept between calls.
 */
#include "tools/builder/project/flow_builder.h"

#include <stdexcept>
#include <utility>

#include "app/input/key_state.h"
#include "database/sys_cmd_kinds.h"
#include "objects/cmd/status_op_layout.h"

namespace builder {

namespace {

// A command of the kind with the kind's parameter count, all 0.
cFlowCmd Command(int kind, int tenths = 0) {
  // The kind must be in the character command table (first argument 0), because the entry found is
  // read at once for its parameter count.
  cFlowCmd cmd;
  cmd.m_cKind = static_cast<int8_t>(kind);
  // The time is stored in 16 bits, so it may reach 32767 tenths, a little under 55 minutes.
  cmd.m_sTime = static_cast<int16_t>(tenths);
  // Sizing the list here is what lets the builders below write parameters by index; whatever they
  // leave alone stays 0.
  cmd.m_vParam.assign(FindCmdKind(0, kind)->m_nParams, 0);
  return cmd;
}

// Attaches fresh movement settings to the command and returns a reference into them. The reference
// belongs to cmd's record, so callers fill it in before they hand the command back.
cEdMove& NewMove(cFlowCmd& cmd) {
  MakeEdMove(cmd.m_spMove);
  return *cmd.m_spMove;
}

}  // namespace

// Commands and conditions keep the order of the lists passed in. The mode is stored once for the
// whole flow, so "all" and "any" cannot be mixed within one condition list.
cFlow MakeFlow(eTrigger trigger, std::vector<cFlowCmd> cmds, std::vector<cCond> conds, bool anyHolds) {
  cFlow flow;
  flow.m_cTrigger = trigger;
  flow.m_cCondMode = anyHolds ? 1 : 0;
  for (cCond& c : conds) flow.m_vCond.push_back(c);
  for (cFlowCmd& c : cmds) flow.m_vCmd.push_back(c);
  return flow;
}

// The id is narrowed to 8 bits here, while FlowOperation and ChangeFlows carry theirs as a 32-bit
// parameter. Keep ids at 127 or below so that both sides hold the same number.
cFlow MakeFlowWithId(int id, eTrigger trigger, std::vector<cFlowCmd> cmds, std::vector<cCond> conds) {
  cFlow flow = MakeFlow(trigger, std::move(cmds), std::move(conds));
  flow.m_cId = static_cast<int8_t>(id);
  return flow;
}

// The list type is spelled out so that the call goes to the overload below and not back to this
// one. A single word leaves the key mode at 0.
cFlow MakeKeyHeldFlow(uint16_t dirWord, std::vector<cFlowCmd> cmds) {
  return MakeKeyHeldFlow(std::vector<uint16_t>{dirWord}, std::move(cmds));
}

// Turns each direction word into the index of its run log and marks that entry as held. Word 8 is
// found at index 4 and word 9 at index 6, so {1, 5, 9} marks entries 1, 5 and 6 and sets the key
// mode to 1. A word that is not in the table, such as 3, marks nothing.
cFlow MakeKeyHeldFlow(std::vector<uint16_t> dirWords, std::vector<cFlowCmd> cmds) {
  // Direction run log i is on while the word equals these values.
  static constexpr uint16_t kLogValues[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
  cFlow flow = MakeFlow(kOnAlways, std::move(cmds));
  // A new step already has its key entries, and the count test in the loop keeps the writes inside
  // them.
  cByteVecRec step;
  for (uint16_t word : dirWords)
    for (int i = 0; i < 9; ++i)
      if (kLogValues[i] == word && i < step.m_vKey.Count()) step.m_vKey[i] = KEY_HELD;
  step.m_cAnyHold = 1;
  step.m_cKeyMode = dirWords.size() > 1 ? 1 : 0;  // any one of them
  flow.m_vKeyStep.push_back(step);
  flow.m_cKeyRepeat = 1;
  return flow;
}

cFlow MakeButtonHeldFlow(int button, std::vector<cFlowCmd> cmds) {
  // The button entries follow the direction entries; the first of them is "no button".
  cFlow flow = MakeFlow(kOnAlways, std::move(cmds));
  cByteVecRec step;
  // Since the first button entry means "no button", button 1 lands at kDirRunLogs + 1 without any
  // further shift. A number below 1, or one past the end of the list, leaves the step with no
  // entry marked.
  const int entry = kDirRunLogs + button;
  if (button >= 1 && entry < step.m_vKey.Count()) step.m_vKey[entry] = KEY_HELD;
  step.m_cAnyHold = 1;
  flow.m_vKeyStep.push_back(step);
  flow.m_cKeyRepeat = 1;
  return flow;
}

// ---- conditions ----

cCond HeroWithin(int halfBlocks, eDistanceShape shape) {
  // The distance is stored in half blocks as given: 6 means 96 pixels, or three blocks of 32.
  cCond c;
  c.m_cKind = COND_DISTANCE;
  c.m_cSubject = 0;  // the hero
  c.m_nValue = halfBlocks;
  c.m_cOperator = 0;  // within
  c.m_cShape = shape;
  return c;
}

// What an operator number means depends on the kind of condition: 0 is "equal" for a stage
// variable but "within" in HeroWithin's distance condition.
cCond VarCompares(int kind, int number, int value, int op) {
  cCond c;
  c.m_cKind = static_cast<int8_t>(kind);
  c.m_sNumber = static_cast<int16_t>(number);
  c.m_nValue = value;
  c.m_cOperator = static_cast<int8_t>(op);
  return c;
}

cCond StageVarIs(int number, int value) { return VarCompares(COND_STAGE_VAR, number, value, 0); }  // equal

// A status condition names its two sides by source numbers, and the source decides which field is
// read: the flow variable field on the left, m_nValue on the right.
cCond FlowVarIs(int flowVar, int value) {
  cCond c;
  c.m_cKind = COND_STATUS;
  c.m_cLeftSrc = 2;  // flow variable
  c.m_cLeftFlowVar = static_cast<int8_t>(flowVar);
  c.m_cRightSrc = 0;  // constant
  c.m_nValue = value;
  c.m_cOperator = 0;
  return c;
}

// ---- movement ----

cFlowCmd Wait(int tenths) { return Command(CMD_WAIT, tenths); }

// The time belongs to the command and the speed to its movement settings. GroundWalk(10, 10) walks
// one pixel per frame for one second.
cFlowCmd GroundWalk(int speedTenths, int tenths) {
  cFlowCmd cmd = Command(CMD_GROUND_TURN_MOVE, tenths);
  cEdMove& move = NewMove(cmd);
  move.m_sSpeed = static_cast<int16_t>(speedTenths);
  move.m_cMoveAnime = 0;  // the moving animation
  return cmd;
}

cFlowCmd Walk(int dirChoice, int speedTenths, int tenths) {
  cFlowCmd cmd = Command(CMD_LINE_MOVE, tenths);
  cEdMove& move = NewMove(cmd);
  move.m_cDestMode = 0;  // by direction
  move.m_cDir = static_cast<int8_t>(dirChoice);
  move.m_sSpeed = static_cast<int16_t>(speedTenths);
  return cmd;
}

// The slot has to hold a target by the time the command runs, so put TargetHero with the same slot
// earlier in the flow.
cFlowCmd Charge(int slot, int speedTenths, int tenths, int angle) {
  cFlowCmd cmd = Command(CMD_RUSH_MOVE, tenths);
  cEdMove& move = NewMove(cmd);
  move.m_cTargetSlot = static_cast<int8_t>(slot);
  move.m_sSpeed = static_cast<int16_t>(speedTenths);
  move.m_sAngle = static_cast<int16_t>(angle);
  return cmd;
}

cFlowCmd Turn(eTurn choice) {
  cFlowCmd cmd = Command(CMD_TURN);
  cmd.m_vParam.At(0) = choice;
  return cmd;
}

// With the height mode at 0 the height comes from parameter 2: 4 half blocks give a jump of 64
// pixels. The sound goes into the command's own sound field, not into a parameter as in PlaySound.
cFlowCmd Jump(int heightHalfBlocks, int sound) {
  cFlowCmd cmd = Command(CMD_JUMP);
  cmd.m_vParam.At(0) = 0;  // the height does not follow the keys
  cmd.m_vParam.At(2) = heightHalfBlocks;
  cmd.m_sSound = static_cast<int16_t>(sound);
  return cmd;
}

// ---- attacks ----

cFlowCmd TargetHero(int slot) {
  cFlowCmd cmd = Command(CMD_SET_TARGET);
  cmd.m_vParam.At(0) = slot;
  cmd.m_vParam.At(1) = 0;   // the hero
  cmd.m_vParam.At(15) = 0;  // nothing found: the slot is emptied
  return cmd;
}

// Yields settings only, not a command; pass them to Shot, which may be given the same settings
// again with another time or sound.
cEdShot AimedShotSettings(int graphic, int speedTenths, int lifeTenths, int power) {
  cEdShot shot;
  shot.m_cObjCount = 1;
  shot.m_cFormation = 0;  // "直進A"
  shot.m_cDir = 0;        // forwards
  shot.m_cCount = 0;      // one shot
  shot.m_sGraphic = static_cast<int16_t>(graphic);
  shot.m_cUserFaction = 1;
  shot.m_cSize = 1;
  shot.m_cTrajectory = 1;  // "主人公を狙う"
  shot.m_sSpeed = static_cast<int16_t>(speedTenths);
  // Turns on the lifetime that the next line sets.
  shot.m_cUseLife = 1;
  shot.m_sLife = static_cast<int16_t>(lifeTenths);
  shot.m_nPower = power;
  return shot;
}

cFlowCmd Shot(const cEdShot& settings, int tenths, int sound) {
  cFlowCmd cmd = Command(CMD_SHOT, tenths);
  // The command gets a shot record of its own and the settings are copied into it, so changing the
  // caller's settings afterwards does not alter this command.
  MakeEdShot(cmd.m_spShot);
  *cmd.m_spShot = settings;
  cmd.m_sSound = static_cast<int16_t>(sound);
  return cmd;
}

// Summons reuse the shot settings record for placement: direction, offsets and palette entry. The
// entry is an index into the stage palette that matches the kind, such as the number
// cStageBuilder::AddItem returns for CMD_SUMMON_ITEM.
cFlowCmd Summon(int kind, int entry, int dirChoice, int offsetX, int offsetY) {
  cFlowCmd cmd = Command(kind);
  MakeEdShot(cmd.m_spShot);
  cEdShot& summon = *cmd.m_spShot;
  summon.m_cObjCount = 1;
  summon.m_cFormation = 0;  // "直進A"
  summon.m_cDir = static_cast<int8_t>(dirChoice);
  summon.m_sXOfs = static_cast<int16_t>(offsetX);
  summon.m_sYOfs = static_cast<int16_t>(offsetY);
  summon.m_cMirrorX = 0;        // the offsets as given, whichever way the character faces
  summon.m_cSummonPalette = 1;  // the stage's palette
  summon.m_sSummon = static_cast<int16_t>(entry);
  return cmd;
}

cFlowCmd SummonItem(int entry, int dirChoice, int offsetX, int offsetY) {
  return Summon(CMD_SUMMON_ITEM, entry, dirChoice, offsetX, offsetY);
}

// ---- flow, stage and message ----

cFlowCmd Message(const std::string& text, int tenths, bool wait) {
  // The display time is parameter 7, not the command's own time, which stays 0. Message(text, 30)
  // sets parameter 6 to 2 and shows the text for three seconds; with 0 tenths parameter 6 is 0 and
  // the advance key ends it.
  cFlowCmd cmd = Command(CMD_MESSAGE);
  cmd.m_strText = text;
  cVector<int32_t>& p = cmd.m_vParam;
  p.At(0) = 0;                   // centre of the screen
  p.At(5) = 1;                   // kept inside the screen
  p.At(6) = tenths > 0 ? 2 : 0;  // by time, or until the advance key
  p.At(7) = tenths;
  p.At(8) = wait ? 1 : 0;
  p.At(10) = 1;                  // fixed on the screen
  p.At(14) = 1;                  // outlined
  p.At(16) = 1;                  // refresh interval (frames)
  return cmd;
}

cFlowCmd ChoiceMessage(const std::string& text) {
  // Built with no time limit and with waiting on, so the answer is in flow variable A before the
  // next command runs. FlowVarIs(1, value) can then test it, for example as a condition of
  // FlowOperation.
  cFlowCmd cmd = Message(text, 0, true);
  cmd.m_vParam.At(19) = 1;  // the text's "#R" escapes are choices
  cmd.m_vParam.At(20) = 1;  // the chosen value goes to flow variable A
  return cmd;
}

cFlowCmd FlowOperation(eFlowOp op, int flowId, std::vector<cCond> onlyIf) {
  cFlowCmd cmd = Command(CMD_FLOW_OP);
  cmd.m_vParam.At(0) = op;
  cmd.m_vParam.At(1) = 2;  // the flows with the id
  cmd.m_vParam.At(2) = flowId;
  cmd.m_vParam.At(3) = 0;  // the character's own flows
  MakeCondList(cmd.m_spCond);
  // The switch tells whether the condition list is used at all; with no conditions it is off and
  // the operation applies unconditionally.
  cmd.m_spCond->m_cSwitch = onlyIf.empty() ? 0 : 1;
  for (cCond& c : onlyIf) cmd.m_spCond->m_vCond.push_back(c);
  return cmd;
}

// The stage number matters for kNextByNumber; for the other choices it can stay 0.
cFlowCmd StageClear(eNextStage next, int stageNumber) {
  cFlowCmd cmd = Command(CMD_STAGE_CLEAR);
  cmd.m_vParam.At(0) = next;
  cmd.m_vParam.At(1) = stageNumber;
  cmd.m_vParam.At(8) = 2;   // the next stage starts facing as the hero faced at the clear
  cmd.m_vParam.At(10) = 1;  // the clear option: what older data are given
  return cmd;
}

cFlowCmd Code(const std::string& expression) {
  cFlowCmd cmd = Command(CMD_CODE);
  cmd.m_strText = expression;
  return cmd;
}

cFlowCmd PlaySound(int sound) {
  cFlowCmd cmd = Command(CMD_SOUND);
  cmd.m_vParam.At(0) = sound;
  return cmd;
}

cFlowCmd StatusOp(const StatusOpArgs& s) {
  cFlowCmd cmd = Command(CMD_STATUS_OP);
  cVector<int32_t>& p = cmd.m_vParam;
  // Pairing each layout index with its field makes the order of the rows irrelevant. All 25
  // parameters are written, which matters for fields whose default is not 0, such as flowVar (1)
  // and yRef (2). A field added to StatusOpArgs needs a pair here, or its value never reaches the
  // command.
  const std::pair<int, int32_t> values[] = {
      {SOP_DEST, s.destination},         {SOP_DEST_VAR_SCOPE, s.varScope},
      {SOP_DEST_VAR, s.varNumber},       {SOP_DEST_OBJECT, s.subject},
      {SOP_DEST_ITEM, s.item},           {SOP_DEST_FLOW_VAR, s.flowVar},
      {SOP_OPERATOR, s.operation},       {SOP_OPERAND, s.operand},
      {SOP_CONSTANT, s.constant},        {SOP_RAND_A, s.randA},
      {SOP_RAND_B, s.randB},             {SOP_OPD_VAR_SCOPE, s.opdVarScope},
      {SOP_OPD_VAR, s.opdVarNumber},     {SOP_OPD_OBJECT, s.opdSubject},
      {SOP_OPD_ITEM, s.opdItem},         {SOP_OPD_FLOW_VAR, s.opdFlowVar},
      {SOP_PERCENT, s.percent},          {SOP_HPSP_MODE, s.hpSpMode},
      {SOP_SHOW_GAUGE, s.showGauge},     {SOP_SKIP_INVINCIBLE, s.skipInvincible},
      {SOP_DEST_COORD, s.coordMode},     {SOP_OPD_COORD, s.opdCoordMode},
      {SOP_DEST_YREF, s.yRef},           {SOP_OPD_YREF, s.opdYRef},
      {SOP_REPORT, s.report},
  };
  for (const auto& [index, value] : values) p.At(index) = value;
  return cmd;
}

// The amount is always added, so a negative one lowers the value: AddToSystemValue(kSysLives, -1)
// takes a life.
cFlowCmd AddToSystemValue(eSysStatus item, int amount) {
  StatusOpArgs s;
  s.destination = 0;  // a status ...
  s.subject = 5;      // ... of the system
  s.item = item;
  s.operation = 1;    // +
  s.operand = 0;      // a constant
  s.constant = amount;
  return StatusOp(s);
}

cFlowCmd SetOwnStatus2(int status, int value) {
  cFlowCmd cmd = Command(CMD_STATUS_OP2);
  cmd.m_vParam.At(0) = 0;  // the character itself
  cmd.m_vParam.At(1) = status;
  cmd.m_vParam.At(2) = value;
  return cmd;
}

// ---- graphics ----

cFlowCmd RunAnime(int anime, bool stop) {
  cFlowCmd cmd = Command(CMD_RUN_ANIME);
  cmd.m_vParam.At(0) = anime;
  cmd.m_vParam.At(1) = stop ? 1 : 0;
  return cmd;
}

cFlowCmd CharaEffect(int effect) {
  cFlowCmd cmd = Command(CMD_CHARA_EFFECT);
  cmd.m_vParam.At(0) = effect;
  return cmd;
}

cFlowCmd ShowPicture(int picture, int position) {
  cFlowCmd cmd = Command(CMD_PICTURE);
  cVector<int32_t>& p = cmd.m_vParam;
  p.At(0) = picture;
  p.At(1) = position;
  p.At(7) = 100;  // zoom (%)
  p.At(8) = 1;    // shown until the stage ends
  return cmd;
}

// Must come before the command it alters. For a command converted by AsSystem, give the kind it
// had before the conversion, since that is the system kind plus 15.
cFlowCmd Arrange(int kind, int param, int operation, int source, int var) {
  cFlowCmd cmd = Command(CMD_ARRANGE);
  cVector<int32_t>& p = cmd.m_vParam;
  p.At(0) = kind;
  p.At(1) = param;
  p.At(2) = operation;
  p.At(3) = source;
  p.At(4) = var;
  return cmd;
}

// Does not start from Command(), because the parameter count comes from the system table (first
// argument 1). The result already has the system flag, so it must not go through AsSystem, which
// would throw.
cFlowCmd ChangeFlows(int operation, int flowId, std::vector<cFlow> flows) {
  cFlowCmd cmd;
  cmd.m_cSystem = 1;
  cmd.m_cKind = SYS_CMD_CHANGE_FLOW;
  cmd.m_vParam.assign(FindCmdKind(1, SYS_CMD_CHANGE_FLOW)->m_nParams, 0);
  cmd.m_vParam.At(0) = operation;
  cmd.m_vParam.At(1) = flowId;
  for (cFlow& f : flows) cmd.m_vFlow.push_back(std::move(f));
  return cmd;
}

cFlowCmd AsSystem(cFlowCmd cmd) {
  // Kinds before CMD_STAGE_CLEAR have no system twin, and a command that already has the flag
  // would have the offset taken off twice.
  if (cmd.m_cSystem || cmd.m_cKind < CMD_STAGE_CLEAR)
    throw std::invalid_argument("no system command has this kind");
  cmd.m_cSystem = 1;
  // Only the flag and the kind change; parameters, text and attached records stay as the character
  // builder left them.
  cmd.m_cKind = static_cast<int8_t>(cmd.m_cKind - SYS_CMD_KIND_OFFSET);
  return cmd;
}

}  // namespace builder
