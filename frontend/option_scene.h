// The options: up to ten of the player's settings of Option.dat with their
// values. Up and down change the chosen value with wrap-around (colour, sound
// volume and music take effect at once; cancel restores the old value), the
// registered name opens the ranking-name dialog, and Option.dat is saved when
// the scene ends.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/front_scene.h"

enum eOptionEntry : int {
  kOptionColour,
  kOptionJoystick,
  kOptionBgm,
  kOptionSe,
  kOptionRankMode,
  kOptionRankName,
  kOptionReplaySave,
  kOptionReplayOrder,
  kOptionMessageAuto,
  kOptionBack,
  kOptionEntries
};

class cOptionScene : public cFrontScene {
 public:
  cOptionScene();

  void Init() override;
  void StateOptions();

  void BuildScreen();
  void RenderScreen();

  int32_t m_nShown = 0;
  int32_t m_nEntryKinds[kOptionEntries] = {};
  int32_t m_nEditKind = 0;
  int32_t m_nSavedValue = 0;
  int32_t* m_pValue = nullptr;
  int32_t m_nLowest = 0;
  int32_t m_nHighest = 0;

 protected:
  void RenderPanels() override { RenderScreen(); }
  void DrawScreen() override;
  void OnFadedOut() override;

 private:
  void StateChoose();
  void StateEdit();
  void Choose(int kind);
  void EditRankName();
  // The immediate effect of the edited value (palette, sound volumes).
  void ApplyValue();
};

// The value column of a row: x = max(224, (caption characters + 6) x 16).
int OptionValueX(const char* caption);
// The text a kind's value shows.
std::string OptionValueText(int kind);

enum eOptionState : int { kOptionBegin, kOptionMain, kOptionEnd };
