// Free play's list of stage files: every stage file by name, with a scroll
// bar, opening on the choice remembered in Free.dat; decide plays the file.
#pragma once

#include <cstdint>

#include "frontend/file_list_scene.h"
#include "frontend/stage_file_list.h"

class cFreePlayScene : public cFileListOf<cVector<cStageFileEntry>> {
 public:
  cFreePlayScene();

  void Init() override;

 protected:
  void RenderList(DDSURFACEDATA* screen) override;
  void Decide() override;
};

enum eFreePlayState : int { kFreePlayBegin, kFreePlayList, kFreePlayEnd };
