// What the game objects see of the running stage: the members they read and
// write (a base that the stage scene derives from) and the stage operations
// they call. The stage scene sets g_pStageWorld to itself while it lives; the
// test world of objects/testkit does the same for the tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>

#include "foundation/containers.h"
#include "objects/fx/effect_obj.h"
#include "objects/fx/screen_effect.h"
#include "objects/fx/picture.h"
#include "objects/fx/popup.h"
#include "objects/move/scroll_axis.h"
#include "objects/cmd/wait_request.h"

class cBlockDef;
class cChara;
class cCharaDef;
class cEdShot;
class cFlowCmd;
class cItemDef;
class cShot;
class cCmdState;
class cFlowState;
class cHero;
class cItem;
struct DDSURFACEDATA;

inline constexpr int kFactionCount = 8;
// Blocks of margin around the play area on every side.
inline constexpr int kStageMarginBlocks = 10;
inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 480;
inline constexpr int kStageVars = 1000;
// Activation-group bytes of a stage.
inline constexpr int kActivationGroups = 60;

using cCharaPtrList = std::list<cChara*>;
using cShotList = std::list<cShot>;
using cShotPtrList = std::list<cShot*>;

class iStageWorld {
 public:
  iStageWorld();
  virtual ~iStageWorld();

  cScrollAxis m_ScrollX;
  cScrollAxis m_ScrollY;
  // The characters of each faction 0..7, in the order they joined.
  cVector<cCharaPtrList> m_vFactionCharas;
  // While a flow command runs: its character, run-time flow, that flow's two
  // variables and the command.
  cChara* m_pCurChara = nullptr;
  cFlowState* m_pCurFlow = nullptr;
  int32_t* m_pCurVars = nullptr;
  cCmdState* m_pCurCmd = nullptr;
  // The stage variables.
  cVector<int32_t> m_vStageVars;
  // The stage is test-played from the editor.
  int32_t m_bTestPlay = 0;
  // The sub-step being run (1-based) and the sub-steps run so far.
  int32_t m_nSubStep = 1;
  int32_t m_nSubStepCount = 0;
  // A character's HP may have run out: the frame looks for the dead.
  int32_t m_bDeathCheck = 0;
  // A message of the item's list being run has been shown (the first one
  // plays the opening sound).
  int32_t m_bListMsg = 0;
  // The stage has been cleared; the stage asks to end.
  int32_t m_bCleared = 0;
  int32_t m_bEndRequest = 0;
  // The activation groups woken in this frame.
  cVector<uint8_t> m_vActGroups;
  // The light mask surface (null while the stage has none).
  DDSURFACEDATA* m_pLightSurface = nullptr;
  // The stage time (0..999, counted down by the frame) and whether it stands.
  int32_t m_nStageTime = 0;
  int32_t m_bTimeStopped = 0;
  // The shots and swords by value, and by pointer per faction 0..7.
  cShotList m_lShots;
  cVector<cShotPtrList> m_vFactionShots;
  // The id the next shot, sword or summoned object gets.
  int32_t m_nNextObjId = 0;
  // Cells (column + (row << pitch shift)) a toggling block summon changed.
  cVector<int32_t> m_vChangedCells;
  // The frame is walking the shot list.
  int32_t m_bWalkingShots = 0;
  // The main window was closed while the pause thread ran: the stage is
  // closing and shows no more messages. Set by the window thread, read by the
  // game and pause threads.
  std::atomic<int32_t> m_bCloseRequest = 0;
  // Save the progress after the stage clear (set by the stage-clear command).
  int32_t m_bSaveAfterClear = 0;
  // The effect animations, in the order they appeared; the stage drawing
  // removes each when it reports its end.
  std::list<cEffectObj> m_lEffects;
  // The screen effect (index 0 while none runs) and whether drawing goes to
  // the virtual back buffer for it.
  cScreenEffect m_ScreenEffect;
  int32_t m_bVirtualBackBuffer = 0;
  // The request the pause thread's wait loop runs on; after the wait, its
  // chosen index is the choice under the cursor.
  cWaitRequest m_WaitRequest;
  // The pictures and pop-ups above the stage, in drawing order.
  cList<cPicture> m_lPictures;
  cList<cPopup> m_lPopups;
  // Frames of play run so far (the refresh of pop-ups counts on it).
  int32_t m_nFrameCounter = 0;

  // Appends a copy of the shot to the shot list and a pointer to it to its
  // faction's list (bounds-tested); the stored shot.
  cShot& AddShot(const cShot& shot);
  // Removes the shot at a position of the shot list from its faction's list
  // and the shot list, destroying it; the next position.
  cShotList::iterator RemoveShot(cShotList::iterator it);
  // The same for a shot the stage holds (one that is in no list stays).
  void RemoveShot(cShot& shot);
  // Every shot removed (the stage's end).
  void ClearShots();

  // Fills the wait request: kind, key switch and frames; the choices become
  // a copy of the list (none without one); 20 lead-in frames for a message
  // ended by the key unless noLeadIn.
  void SetWaitRequest(int kind, int key, int frames, int noLeadIn, const cVector<cChoiceRec>* choices);
  // Starts the pause thread's wait loop on the wait request (posting WM_APP
  // to the thread until it is taken when `post`) and waits until it returns;
  // its result (0 when the stage was already closing).
  virtual int StartPauseThread(int post) = 0;
  // Appends a message choice to the current play's replay log.
  virtual void PushChoice(int choice) = 0;

  // Summons at a stage position (pixels) with the owner's facing and the
  // settings: a block, a character or an item of a palette entry.
  virtual void SummonBlockAt(double x, double y, int facing, const cEdShot& settings, const cBlockDef& def) = 0;
  virtual void SummonCharaAt(double x, double y, int facing, cChara* owner, const cEdShot& settings,
                             const cCharaDef& def, int faction) = 0;
  virtual void SummonItemAt(double x, double y, int facing, const cEdShot& settings, const cItemDef& def) = 0;
  // Whether a character's own condition list holds now.
  virtual bool CheckCharaConds(cChara& chara) = 0;
  // The number of present blocks of the block map.
  virtual int CountTrueBlocks() = 0;

  // The block-map cell by index (column + (row << pitch shift)); null for an
  // index outside the map.
  virtual const cBlockDef* BlockCell(int index) const = 0;
  // Frames per second of the stage.
  virtual int FrameRate() const = 0;
  // Hero 0 of g_Heroes, or null when the stage has none.
  virtual cChara* Hero();
  // Walks g_Npcs in list order and returns the first for which `match` is
  // true (null when none is).
  virtual cChara* FindChara(const std::function<bool(cChara&)>& match);
  // The hero takes an item: its pop-up, sound and commands. 0, 1 (the stage
  // is cleared) or 2 (the hero is dead).
  virtual int OnItemTaken(cItem& item, cHero& hero) = 0;
  // Rebuilds the darkness overlay for the hero's light radius (after the
  // radius changed).
  virtual void RebuildLightMask() = 0;
  // 1 when the character may not stand where it is: one of its four corner
  // cells holds a block it hits, or a block character overlaps its box; 0
  // for a character flying through blocks.
  virtual int IsPlaceBlocked(cChara& chara) = 0;
  // The screen colour of a screen-colour command (colour, strength and the
  // further settings of its parameters).
  virtual void SetScreenColor(const cFlowCmd& cmd) = 0;

  // The cell at a block column and row; null outside the map (a cell outside
  // counts as empty). Inline: the block walks of the drawing and the shots
  // ask it for every cell.
  const cBlockDef* BlockAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_ScrollX.m_nMapExtent || row >= m_ScrollY.m_nMapExtent) return nullptr;
    if (column >= (1 << m_ScrollX.m_nShift)) return nullptr;
    return BlockCell(column + (row << m_ScrollX.m_nShift));
  }
};

extern iStageWorld* g_pStageWorld;
