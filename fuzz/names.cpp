// Names built from data: the ranking file of a stage and the name of a saved
// replay, from any stage name. Every name made must lie directly in its
// folder as the file layer resolves it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/paths.h"
#include "frontend/rankings.h"
#include "fuzz/fuzz_target.h"
#include "platform/files/file.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "project/stage_globals.h"
#include "stage/replay_names.h"

namespace {

// Aborts (a finding) unless the file layer puts `path` directly inside `folder`.
void CheckInFolder(const std::string& path, std::string folder, const char* what) {
  std::string nativeFolder = plat::ToNativePath(folder);
  while (!nativeFolder.empty() && nativeFolder.back() == '/') nativeFolder.pop_back();
  const std::string native = plat::ToNativePath(path);
  const bool inside = native.size() > nativeFolder.size() + 1 && native.compare(0, nativeFolder.size(), nativeFolder) == 0 &&
                      native[nativeFolder.size()] == '/';
  const std::string rest = inside ? native.substr(nativeFolder.size() + 1) : "";
  if (!inside || rest.find('/') != std::string::npos || rest == "." || rest == "..") {
    std::fprintf(stderr, "%s outside its folder: \"%s\" -> \"%s\" (folder \"%s\")\n", what, path.c_str(),
                 native.c_str(), nativeFolder.c_str());
    std::abort();
  }
}

}  // namespace

// First byte: the ranking mode (bits 0-1), the replay name mode (bit 2), a
// cleared play (bit 3), a variation (bit 4); the rest is the stage name.
void FuzzNames(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const int flags = data[0];
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  const int mode = flags & 3;
  const int first = flags & 16 ? 1 : 0, second = flags & 16 ? 12 : 0, third = flags & 16 ? 3 : 0;

  std::string path;
  if (UserFilePath(path, mode, name, first, second, third) && mode <= 2) {
    CheckInFolder(path, PathTable[PATH_RANKING_FOLDER + mode], "ranking file");
  }

  g_SystemData.m_nReplayNameMode = flags & 4 ? 1 : 0;
  g_PlayStage.m_strName = name;
  g_Progress.m_nVariation1 = first;
  g_Progress.m_nVariation2 = second;
  g_Progress.m_nVariation3 = third;
  std::string replay;
  MakeReplayFileName(replay, name, flags & 8 ? 1 : 0);
  if (!replay.empty()) {
    std::string folder = PathTable[PATH_REPLAY_FOLDER];
    ToFullPath(folder);
    CheckInFolder(replay, folder, "replay file");
  }
}
