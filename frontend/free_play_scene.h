// Free play's list of stage files: every stage file by name, with a scroll
// bar, opening on the choice remembered in Free.dat; decide plays the file.
#pragma once

#include <cstdint>

#include "frontend/front_scene.h"

class cFreePlayScene : public cFrontScene {
 public:
  cFreePlayScene();

  void Init() override;
  void StateList();

  void BuildScreen();
  void RenderScreen();
  // The file count and the rows shown (at most 20 from the scroll position).
  void CountRows();

  int32_t m_nScroll = 0;
  int32_t m_nCount = 0;
  int32_t m_nShownRows = 0;

 protected:
  void RenderPanels() override { RenderScreen(); }
  void DrawScreen() override;

 private:
  void Decide();
};

enum eFreePlayState : int { kFreePlayBegin, kFreePlayList, kFreePlayEnd };
