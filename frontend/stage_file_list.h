// The program's list of stage files for free play: every file of the stage
// folder whose extension starts with the stage extension, in listing order.
// It lives between visits of the free-play list and is rebuilt by each one.
#pragma once

#include <string>

#include "foundation/containers.h"

struct cStageFileEntry {
  std::string m_strPath;  // folder + name, as the listing gives it
  std::string m_strName;  // the name alone
};

extern cVector<cStageFileEntry> g_StageFiles;

// Empties the list and fills it from the stage folder.
void BuildStageFileList();
