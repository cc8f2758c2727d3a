/*
 * Rebuilds the list of stage files, keeping each full path beside its bare name; a failed listing
 * leaves it empty, since the old entries go first.
 */
#include "frontend/stage_file_list.h"

#include <vector>

#include "foundation/paths.h"
#include "project/project_paths.h"

cVector<cStageFileEntry> g_StageFiles;

void BuildStageFileList() {
  g_StageFiles.clear();
  std::vector<std::string> paths;
  if (!ListFiles(paths, PathTable[PATH_STAGE_FOLDER], std::string(ExtTable[EXT_STAGE]) + "*")) return;
  for (const std::string& path : paths) {
    cStageFileEntry entry;
    entry.m_strPath = path;
    entry.m_strName = path;
    StripPath(entry.m_strName);
    g_StageFiles.push_back(entry);
  }
}
