// The challenge mode's list: its numbered stages as far as they are open, with
// the cleared mark, the high scores and the ranking of the selected stage; the
// chosen stage is played (scene 6) and the list reopens on it afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/front_scene.h"

class cChallengeScene : public cFrontScene {
 public:
  cChallengeScene();

  void Init() override;

  void StateSelect();

  void CountRows();
  // Stage n (from 1) becomes the current stage; its rankings are loaded.
  void SelectStage(int n);
  void BuildScreen();
  void RenderScreen();

  int32_t m_nScroll = 0;
  int32_t m_nOpen = 0;
  int32_t m_nShownRows = 0;

 protected:
  void RenderPanels() override { RenderScreen(); }
  void DrawScreen() override;

 private:
  void RankingButtons(uint16_t buttons);
  void StartStage(int row);
};

// The file of challenge stage n: "data\stg4\c07-1.stg4" for 7.
std::string ChallengeStageFile(int n);

enum eChallengeState : int { kChallengeBegin, kChallengeSelect, kChallengeEnd };

inline constexpr int kChallengeRowsY = 160, kChallengeRowHeight = 32, kChallengeMaxRows = 10;
inline constexpr int kChallengePanelX = 352, kChallengePanelY = 108;
