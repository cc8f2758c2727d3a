// The world map's menu (opened with the cancel button on the map): save the
// story into a slot, switch the automatic saving on or off, back to the map,
// back to the title. It keeps the map's music and the cursor stack.
#pragma once

#include <cstdint>

#include "frontend/front_scene.h"

enum eMapMenuEntry : int { kMenuSave, kMenuAutoSave, kMenuBackToMap, kMenuBackToTitle, kMapMenuEntries };

class cMapMenuScene : public cFrontScene {
 public:
  cMapMenuScene();

  void Init() override;
  void Begin() override;

  void StateMenu();
  void StateSave();
  void StateAutoSave();
  void StateBackToMap();
  void StateBackToTitle();

  int32_t m_nShown = 0;
  int32_t m_nEntryKinds[kMapMenuEntries] = {};
  int32_t m_nSlotScroll = 0;
  int32_t m_nSlotRows = 0;

 protected:
  void DrawScreen() override;

 private:
  // Back to the menu from a question, its cursor as it was.
  void ToMenu();
  void DrawCursor();
};

// The menu's state numbers (a chosen entry of kind k enters state 2 + k).
enum eMapMenuState : int {
  kMapMenuBegin,
  kMapMenuMenu,
  kMapMenuSave,
  kMapMenuAutoSave,
  kMapMenuBackToMap,
  kMapMenuBackToTitle,
  kMapMenuEnd
};

// Where the menu draws.
inline constexpr int kMapMenuX = 264, kMapMenuY = 192;
inline constexpr int kMapMenuTotalY = 260;
inline constexpr int kMapMenuSlotsX = 152, kMapMenuSlotsY = 160;
inline constexpr int kMapMenuSaveQuestionY = 400, kMapMenuQuestionY = 224, kMapMenuNoSlotY = 232;
