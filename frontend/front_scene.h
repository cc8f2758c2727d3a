// What the front-end scenes share: the state table whose first and last
// entries forward to Begin and End, the frame with each scene's latch mask, the
// common part of Init (music slot and bitmaps), the fade-in and the fade-out
// that switches to the requested scene, the per-scene table of resources and
// layout positions, and the menu feedback sounds.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/scene/scene.h"
#include "app/scene/scene_mgr.h"
#include "graphics/surface_table.h"

// Feedback sounds of the menus (system sound numbers).
enum eMenuSound : int {
  kSoundDecide = 1,
  kSoundCancel = 2,
  kSoundRefuse = 3,
  kSoundMapMenu = 4,
  kSoundSaveSlot = 5,
  kSoundRankToggle = 6
};
// Axes of the cursor-move sound.
inline constexpr int kMoveHorizontal = 1, kMoveVertical = 2, kMoveBoth = 3;
// Button bits of the key state.
inline constexpr uint16_t kButtonDecide = 1, kButtonCancel = 2, kButtonThird = 4, kButtonFourth = 8;

struct cSceneLayout {
  int32_t nX, nY, nZero1, nZero2;
};
inline constexpr int kSceneLayoutsPerKind = 2;
// Layout positions by scene kind; a scene may overwrite its x at run time and
// the value stays for the rest of the run.
extern cSceneLayout g_SceneLayouts[kSceneKinds][kSceneLayoutsPerKind];

struct FrontSceneDesc {
  int nMusicSlot;
  SurfaceEntryList (*Bitmaps)();
  uint16_t wLatchMask;
};
// The resources of a front-end kind (not the stage).
const FrontSceneDesc& FrontSceneDescOf(int kind);

class cFrontScene : public cScene {
 public:
  // The scene's own states, between Begin (state 0) and End (the last).
  cFrontScene(int kind, std::initializer_list<StateFunc> states);
  ~cFrontScene() override;

  void Run() override;
  void Begin() override;
  void End() override;

  int Kind() const { return m_nKind; }
  int EndState() const { return m_vStates.Count() - 1; }

 protected:
  // Music of the scene's slot and its bitmaps; false (quit flag set, close
  // asked) when a bitmap could not be loaded.
  bool InitCommon();
  // One step of the fade-in; true once it is complete.
  bool FadeInStep();
  // Asks for the scene kind and goes to the End state.
  void RequestScene(int kind);
  // The palette-dependent panels (again in 8-bit palette mode).
  virtual void RenderPanels() {}
  // The screen as the main state draws it, without input.
  virtual void DrawScreen() {}
  // The End step's own work after the fade-out (the options save there).
  virtual void OnFadedOut() {}

  int m_nKind;

 private:
  void StateBegin() { Begin(); }
  void StateEnd() { End(); }
};

// Player 0's direction and button words (0 when there is no player).
uint16_t PlayerDir();
uint16_t PlayerButtons();
// The cursor-move sound for the axes of the direction word.
void PlayMoveSound(int axes);
