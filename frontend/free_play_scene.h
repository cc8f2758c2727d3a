// Free play's list of stage files: every stage file by name, with a scroll
// bar, opening on the choice remembered in Free.dat; decide plays the file.
#pragma once

#include <cstdint>

#include "frontend/file_list_scene.h"

class cFreePlayScene : public cFileListScene {
 public:
  cFreePlayScene();

  void Init() override;
  void StateList();
  void RenderScreen() override;

 protected:
  int EntryCount() const override;
  const char* EntryName(int index) const override;

 private:
  void Decide();
};

enum eFreePlayState : int { kFreePlayBegin, kFreePlayList, kFreePlayEnd };
