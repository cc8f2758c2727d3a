#include "stage/front_link.h"

namespace {

ReplayLoadRequest g_replayLoad = nullptr;
SceneSurfaceRelease g_surfaceRelease = nullptr;

}  // namespace

void SetReplayLoadRequest(ReplayLoadRequest request) { g_replayLoad = request; }

int RequestReplayLoad() { return g_replayLoad ? g_replayLoad() : 0; }

void SetSceneSurfaceRelease(SceneSurfaceRelease release) { g_surfaceRelease = release; }

void ReleaseFrontSceneSurfaces() {
  if (g_surfaceRelease) g_surfaceRelease();
}
