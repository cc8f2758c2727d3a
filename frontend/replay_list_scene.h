// The list of replay files: every replay by name in one of four orders, only
// the cleared ones when the playback order says so, with a scroll bar; decide
// plays the replay back. The third to fifth buttons change the order, show the
// file's folder (in a window only) and read the folder again.
#pragma once

#include <cstdint>

#include "frontend/front_scene.h"

class cReplayListScene : public cFrontScene {
 public:
  cReplayListScene();

  void Init() override;
  void StateList();

  void BuildScreen();
  void RenderScreen();
  // The entry count and the rows shown (at most 20 from the scroll position).
  void CountRows();

  int32_t m_nScroll = 0;
  int32_t m_nCount = 0;
  int32_t m_nShownRows = 0;

 protected:
  void RenderPanels() override { RenderScreen(); }
  void DrawScreen() override;

 private:
  void Decide();
  void NextSortOrder();
  void ShowFile();
  void Reread();
  // The entry under the cursor when its file still exists, else null.
  const struct cReplayEntry* ChosenEntry() const;
};

enum eReplayListState : int { kReplayListBegin, kReplayListList, kReplayListEnd };
inline constexpr uint16_t kButtonFifth = 16;
