// The list of replay files: every replay by name in one of four orders, only
// the cleared ones when the playback order says so, with a scroll bar; decide
// plays the replay back. The third to fifth buttons change the order, show the
// file's folder (in a window only) and read the folder again.
#pragma once

#include <cstdint>

#include "frontend/file_list_scene.h"
#include "frontend/replay_list.h"

class cReplayListScene : public cFileListOf<cVector<cReplayEntry>> {
 public:
  cReplayListScene();

  void Init() override;

 protected:
  void RenderList(DDSURFACEDATA* screen) override;
  void Decide() override;
  void BeforeLeaving() override;
  void OtherButtons(uint16_t buttons) override;

 private:
  void NextSortOrder();
  void ShowFile();
  void Reread();
  // The entry under the cursor when its file still exists, else null.
  const struct cReplayEntry* ChosenEntry() const;
};

enum eReplayListState : int { kReplayListBegin, kReplayListList, kReplayListEnd };
inline constexpr uint16_t kButtonFifth = 16;
