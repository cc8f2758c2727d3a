// The run-time character: the common base of the ordinary characters and the
// hero. A stage object with its own copy of its definition (whose fields are
// its changeable statuses), HP and SP with their gauges, four target slots,
// links to its parent, children and the objects that target it, its run-time
// flows, its running animations, its character effect, invincibility,
// knock-back and contact state, and two hit boxes.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "database/chara_def.h"
#include "foundation/containers.h"
#include "app/input/key_state.h"
#include "objects/chara/anime_run.h"
#include "objects/fx/chara_effect.h"
#include "objects/flow/flow_state.h"
#include "objects/chara/gauge.h"
#include "objects/chara/stage_obj.h"
#include "objects/world/stage_world.h"

class cBlockDef;
class cChara;
class cCond;
class cEdMove;
struct cMoveVel;
class cKeyState;
struct cKeyCursor;
class cItem;
class cShot;
struct cGraphicSrc;

inline constexpr int kTargetSlots = 4;
inline constexpr int kFlowGroups = 27;
inline constexpr int kCharaVars = 9;
// Link slot of a child (slots 0..3 are target slots 1..4).
inline constexpr int kChildSlot = 4;

// A character that points at this one: from its target slot slot+1, or as
// its child (kChildSlot).
struct cCharaLink {
  cChara* m_pChara = nullptr;
  int32_t m_nSlot = 0;
  bool operator==(const cCharaLink& o) const { return m_pChara == o.m_pChara && m_nSlot == o.m_nSlot; }
};

// A shot or other object that refers to a character; it lets go when the
// character goes.
class iCharaLinkHolder {
 public:
  virtual ~iCharaLinkHolder() = default;
  // Kind 0: the object's target link; kind 4: its owner link.
  virtual void DropCharaLink(int kind) = 0;
  // The link of that kind now sits at `index` of the character's
  // m_vShotLinks (another link left the list and this one took its place).
  virtual void MoveCharaLink(int /*kind*/, int /*index*/) {}
};
struct cShotLink {
  iCharaLinkHolder* m_pObj = nullptr;
  int32_t m_nKind = 0;
  bool operator==(const cShotLink& o) const { return m_pObj == o.m_pObj && m_nKind == o.m_nKind; }
};

// An attacker from which the character stays safe for a while.
struct cInvincibleTo {
  int32_t m_nKey = 0;
  int32_t m_nFrames = 0;
};

// Which characters a search accepts (never dead ones).
struct cCharaFilter {
  int32_t m_nDefId = -1;          // only this definition identity number; -1 any
  bool m_bExcludeId = false;      // skip the character whose m_nId is m_nExcludeId
  int32_t m_nExcludeId = 0;
  bool m_bSkipInvincible1 = false;
  bool m_bSkipInvincible2 = false;
  bool m_bSkipBlockCharas = false;
  bool m_bTestVar = false;        // character variable m_nVar compared with m_nValue
  int32_t m_nVar = 0;
  int32_t m_nOp = 0;
  int32_t m_nValue = 0;

  bool Passes(const cChara& c) const;
};

// FindNearestChara modes.
enum eNearestMode : int { NEAREST_ON_SCREEN_FIRST = 0, NEAREST_ANY = 1, NEAREST_ON_SCREEN = 2 };

class cChara : public cStageObj {
 public:
  cVector<cChara*> m_vTargets;  // target slots 1..4
  cChara* m_pParent = nullptr;
  // A summoned character's body hits also fire its parent's attack triggers
  // (of the flows with m_cParentFlowId; 0 all).
  int32_t m_bParentReport = 0;
  uint8_t m_cParentFlowId = 0;
  cVector<cCharaLink> m_vLinks;
  cVector<cShotLink> m_vShotLinks;
  cCharaDef m_Def;
  int32_t m_nDefSpare = 0;
  cVector<cFlow> m_vFlows;
  cVector<cFlowState> m_vFlowStates;
  cVector<uint8_t> m_vGroupBusy, m_vGroupEnded, m_vGroupStarted;
  int32_t m_bGroupEndPending = 0;
  int32_t m_bFlowRemovePending = 0;
  // Its flows are being stepped (RunFlowPart): its flow lists must not change.
  int32_t m_bFlowsStepping = 0;
  // The placement record.
  int32_t m_nPlace[4] = {};
  int32_t m_nPlaceState = 0;
  // Movement and contact.
  double m_dKnockX = 0, m_dKnockY = 0;
  int32_t m_bKnocked = 0;
  double m_dKnockYPrev = 0;
  int32_t m_bMoveLocked = 0;
  int32_t m_nLastBlockSide = -1;  // 0 left, 1 right, -1 none
  int32_t m_bAirborne = 1;
  int32_t m_bJumping = 0;
  int32_t m_bRising = 0;
  int32_t m_nJumpSpare = 0;
  int32_t m_bCeilingHit = 0;
  int32_t m_nAirTimer = 0;
  const cBlockDef* m_pFootBlock = nullptr;
  const cBlockDef* m_pFootSeen = nullptr;      // as last recorded by the block contact
  const cBlockDef* m_pFootSeenPrev = nullptr;  // the same, previous frame
  // Screen-position override of drawing.
  int32_t m_bFixScreenX = 0, m_bFixScreenY = 0;
  int32_t m_nFixScreenX = 0, m_nFixScreenY = 0;
  int32_t m_bDead = 0;
  // Taken off the stage while a walk ran: skipped by every walk until the
  // stage sweeps it out of its lists.
  int32_t m_bErased = 0;
  int32_t m_nVanishFrames = 0;
  // Push records.
  int32_t m_bPushedL = 0, m_bPushedR = 0, m_bPushedT = 0, m_bPushedB = 0;
  double m_dPushSpeedL = 0, m_dPushSpeedR = 0, m_dPushSpeedT = 0, m_dPushSpeedB = 0;
  int32_t m_bBumped = 0;
  cChara* m_pRide = nullptr;
  cRectD m_rcSpare;
  cRectD m_rcPrev;
  int32_t m_nHp = 0;
  cGauge m_HpGauge;
  int32_t m_nSp = 0;
  cGauge m_SpGauge;
  cVector<int32_t> m_vVars;
  int32_t m_nInvincible = 0;
  cList<cInvincibleTo> m_lInvincibleTo;
  cList<cAnimeRun> m_lAnimeRuns;
  int16_t m_nEffect = 0;
  cCharaEffect m_Effect;
  int32_t m_bVanish = 0;
  int32_t m_nVanishSpare = 0;
  int32_t m_nViewPx = 0;
  int32_t m_bHidden = 0;
  cHitBox m_HitA, m_HitB;
  // What the stage keeps on a character.
  int32_t m_nLife = INT_MAX;     // sub-steps left; INT_MAX unlimited
  int32_t m_bActivated = 0;      // the activation result
  int32_t m_nRideId = -1;        // id of the block character ridden
  cRectD m_rcRide;               // that character's box when last seen
  int32_t m_nFrameWordA = 0, m_nFrameWordB = 0;  // cleared every frame
  // Not in the definition: the animation set in use and the flow serials.
  int32_t m_nAnimeSet = -1;
  int32_t m_nFlowSerial = 0;
  // The character's own conditions have held once (with their latch flag).
  int32_t m_bOwnCondLatched = 0;
  // The animation a flow asked for in this frame; -1 none.
  int32_t m_nAnimeRequest = -1;
  // The priority of that request (0 none; moving 2, standing 1).
  int32_t m_nAnimeRequestPri = 0;
  // The position the character was placed at (stage pixels, from the first
  // two placement values), for moves measured from it.
  double m_dHomeX = 0, m_dHomeY = 0;
  // The character bumped into by the ground walker and its x at the bump
  // (set with m_bBumped; -1 none).
  int32_t m_nBumpId = -1;
  double m_dBumpX = 0;
  // Where an expression keeps a coordinate of this character it read.
  int32_t m_nExprScratch = 0;

  cChara();
  ~cChara() override;
  cChara(const cChara&) = delete;
  cChara& operator=(const cChara&) = delete;

  // The operations of the base that a character fills in.
  void KeepBottomOnScale(int newScale, int oldScale, int keepFlag) override;
  void SetCenter(int x, int y) override;
  void SetCenterAndStop(int x, int y, cCmdState* move) override;
  void SetCenterX(int x) override;
  void SetCenterXAndStop(int x, cCmdState* move) override;
  void SetCenterY(int y) override;
  void SetCenterYAndStop(int y, cCmdState* move) override;

  // The operations a character adds, in slot order.
  virtual void Copy(const cChara& other);
  virtual cItem* GetNpcExt() { return nullptr; }
  virtual int AfterMoveX() { return 0; }
  virtual int AfterMoveY() { return 0; }
  virtual int MoveX() { return 0; }
  virtual int MoveY() { return 0; }
  // One frame of the flows; deathRun runs only the death flows. 1 when the
  // character counts as dead.
  virtual int RunFlows(int deathRun) { return RunFlowPart(deathRun, false); }
  // One sub-step of the jump command whose state is given.
  virtual void Jump(cCmdState& /*jump*/) {}

  // Set-up from a definition (null keeps the copy) and the placement values.
  void ResetFromDef(const cCharaDef* def, int p0, int p1, int p2, int p3, int placeParam, cChara* parent);
  void SetAnimeSet(int set, int force);
  void SetHitBoxA(int bottomAligned, int width, int height);
  int Scale() const { return m_Def.m_cScale; }

  // Links.
  void RegisterLinks(cChara* parent);
  void UnlinkAll();
  // The same, but the characters whose link lists hold this one's links are
  // added to `holders` (null: the links are taken off those lists at once).
  void UnlinkAll(std::vector<cChara*>* holders);
  // A shot link added to m_vShotLinks; returns its index there.
  int AddShotLink(iCharaLinkHolder* obj, int kind);
  // Takes the shot link at `index` off m_vShotLinks: the last link moves into
  // its place (its holder is told), so a character with many shots loses one
  // without a search or a shift. Nothing reads that list in an order.
  void DropShotLinkAt(int index);
  static bool IsLinked(const cVector<cCharaLink>& links, const cCharaLink& link);

  // Flows and animation runs.
  void AddFlowState(const cFlowState& state);
  void RelinkFlowStates();
  int CurrentFrame(bool noAdvance);
  void RemoveRunsOfFlow(int flowId);
  void PauseRunsOfFlow(int flowId);
  void ResumeRunsOfFlow(int flowId);
  // Starts the flows of a trigger kind whose tests pass; `other` is the
  // trigger's other party, a flow ID of 1 or more filters by flow ID.
  int FireTrigger(int trigger, cChara* other = nullptr);
  void RunFlowsByTrigger(int trigger, cChara* other, int flowId);
  // The per-frame reset of the firing latches and the started groups.
  void ClearFrameFlags();
  // The flow part of a frame's run: scheduled animations, the running flows
  // stepped, removals and ended groups. 1 when the character counts as dead.
  // `ordinary`: a vanished ordinary character counts as dead at once.
  int RunFlowPart(int deathMode, bool ordinary);
  void StartScheduledAnimations();
  // The start of a frame's run of the flows: the base speed (the scroll's
  // when `followScroll`, else 0; vertically for a flying character only) and
  // the per-frame resets. The end: the frame's animation.
  void BeginFrameRun(bool followScroll);
  void EndFrameAnimation();
  // Removes the flow at an index (stopped, its animations removed) and
  // relinks the rest; RemoveFlowsById removes every flow with that flow ID.
  void RemoveFlowAt(int index);
  // ID 0 removes every flow. The index of the first removed, -1 for none.
  int RemoveFlowsById(int flowId);
  void ExecCommand(cCmdState& cmd);
  // Target slot 0..3: clear-first empties it before a character is set; a
  // null character without clear-first leaves it. Back-links follow.
  void SetTarget(int slot, cChara* chara, int clearFirst);

  // Conditions on this character: kinds 5 and 6.
  bool CheckStatusCond(const cCond& cond);
  bool CheckTargetCond(const cCond& cond);

  // Key-input conditions on player 1's key state.
  bool CheckKeyInput(cFlowState& flow);
  bool MatchKeySequence(cFlowState& flow, const cVector<const cByteVecRec*>& steps, int tolerance);
  bool MatchKeyStep(const cByteVecRec& step, const cKeyCursor& cursor, const cKeyState& keys, int* duration) const;
  static bool MatchKeyRun(const sKeyRun& run, int frames, const cByteVecRec& step, int required);
  static void ShiftKeyCursor(cKeyCursor& cursor, const cKeyState& keys, int frames);
  static bool CheckKeyNow(const cKeyState& keys, const cByteVecRec& step);
  static int GetInputDirection(const cKeyState& keys);
  // The key state of the character's player (side 0: its player number,
  // others player 1's); null when there is none.
  const cKeyState* PlayerKeys() const;

  // HP and SP (1 when HP has reached 0), damage by a body, knock-back,
  // invincibility and death.
  int ChangeHp(int delta, int force, int showGauge);
  void ChangeSp(int delta, int showGauge);
  // The HP (SP) gauge shown for a change by delta (nothing while the maximum
  // is 0).
  void StartHpGauge(int delta);
  void StartSpGauge(int delta);
  int ReceiveDamage(cChara& attacker, int* damage, int* impact);
  void FireDamageTriggers(cChara& attacker, int damage, int impactGiven);
  void KnockFromBody(const cChara& attacker, int* effective);
  // The same for a hit by a shot or sword.
  int ReceiveShotDamage(cShot& shot, int* damage, int* impact);
  void FireShotHitTriggers(cShot& shot, int damage, int impactGiven);
  void KnockFromShot(const cShot& shot, int* effective);
  void StartKnockback(int impact, double dirX, double dirY, int* effective);
  void KnockSpeeds(int e, double dx, double dy);
  void StartInvincible();
  void StartInvincibleTo(int key);
  void TickInvincible();
  bool IsInvincible() const { return m_nInvincible > 0; }
  bool IsInvincibleTo(int key) const;
  // 1 when the character must stay (the stage is cleared), else 0.
  int Die();

  // Debug outline of one distance condition.
  void DrawDistanceCondArea(DDSURFACEDATA* target, const cCond& cond, int phase);

  // Movement rules of a character.
  void ApplyGravityIfFree();
  void TickKnockX();
  void TickKnockY();
  void ClearKnockY();
  void ApplyKnockY();
  void OnLand();
  void OnHitCeiling();
  void ResetVerticalContact(bool landed);
  bool IsOnGround() const;
  void SetPushedL(const cStageObj& pusher);
  void SetPushedR(const cStageObj& pusher);
  void SetPushedT(const cStageObj& pusher);
  void SetPushedB(const cStageObj& pusher);
  void ClearPushed();
  bool IsSqueezedX() const;
  bool IsSqueezedY() const;
  void SavePrevRect() { m_rcPrev = m_rcPos; }
  void RestorePrevRect() { m_rcPos = m_rcPrev; }
  // One sub-step of the basic moves (knock-back, impact, speed, clamp).
  int MoveXStep(int mode);
  int MoveYStep(int mode);

  // Movement commands: the values their first call computes and the common
  // application of a velocity (objects/cmd/chara_cmd_move.cpp).
  int GetCmdAngle(const cEdMove& move) const;
  void GetCmdOffset(const cEdMove& move, double& x, double& y) const;
  // A direction code made absolute by the facing (code 12: the direction
  // held, live from player 1's keys or as the current flow started).
  int ResolveDirCode(int code, bool liveInput) const;
  cMoveVel DirVelocity(double speed, int code) const;
  cMoveVel AngleVelocity(double speed, int code, double angleOffset) const;
  // Towards the point of the settings' coordinate mode; may shorten the
  // command to its arrival (cmd.m_nLeft).
  cMoveVel PointVelocity(double speed, double x, double y, const cEdMove& move, cCmdState& cmd) const;
  cMoveVel GroundTurnVelocity(double speed);
  // Heads for the point (screen coordinates) on the axes the settings
  // leave, into cmd's velocity pair; 1 on arrival.
  int ApproachTarget(cCmdState& cmd, cChara* target, int x, int y, const cEdMove& move);
  cMoveVel AvoidOffscreenVelocity(double speed, int code) const;
  void ApplyMove(const cMoveVel& v, cCmdState& cmd, const cEdMove& move, bool forceFacing);
  // Asks for animation `kind` at `priority` unless a higher one was asked
  // for in this frame.
  void RequestAnime(int kind, int priority);

  // Jump arithmetic.
  double JumpSpeedForPixels(double h) const;
  double JumpSpeedFromHeight(int8_t halfBlocks) const;
  int JumpTenthsFromHeight(int8_t halfBlocks) const;

  // Warps to a block of the play area (counted from its corner).
  void WarpToBlock(int column, int row, int keepFlag);
  void WarpToBlockX(int column);
  void WarpToBlockY(int row, int keepFlag);

  // Graphics.
  int GraphicRowOffset(cGraphicSrc& src) const;
  void DrawIcon(DDSURFACEDATA* target, int x, int y, int kind, int number, int frame) const;
  void DrawWithEffect(DDSURFACEDATA* target, bool noAdvance);
  int DrawVanishing(DDSURFACEDATA* target, bool noAdvance);
  void StepEffect();
  void DrawHpGauge(DDSURFACEDATA* target);
  void DrawSpGauge(DDSURFACEDATA* target);
  // Centre of the graphic cell on the screen.
  int ScreenCentreX() const { return m_rcScreen.m_nLeft + m_nGfxW / 2; }
  int ScreenCentreY() const { return m_rcScreen.m_nTop + m_nGfxH / 2; }
};

// Every character of `gone` (sorted by address) lets go of its links as
// UnlinkAll has it, the lists holding links of several of them gone through
// once: the removal of many characters at once costs the lists' length, not
// its product with their number. The other links keep their order.
void UnlinkCharas(const std::vector<cChara*>& gone);

// Searches over a list of characters (a faction list or the stage's).
cChara* FindFirstChara(const cCharaPtrList& list, const cCharaFilter& filter);
cChara* FindChildChara(const cVector<cCharaLink>& links, int slotKey, int group, bool anyGroup,
                       const cCharaFilter& filter);
cChara* FindNearestChara(int x, int y, const cCharaPtrList& list, int mode, const cCharaFilter& filter);
cChara* FindNearestToSelf(const cChara& self, const cCharaPtrList& list, const cCharaFilter& filter);
// The first hero of g_Heroes with that id, else the first character of the
// stage's list with it, else null.
cChara* FindCharaById(int id);

// Jump arithmetic on the stage's constants.
int JumpFramesFromSpeed(double v);
inline int HalfBlocksToPixels(int h) { return 16 * h; }
double SubstepsToSeconds(double s);
