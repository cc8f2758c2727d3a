#include "frontend/front_services.h"

#include "app/scene/scene_mgr.h"
#include "frontend/scene_surfaces.h"
#include "frontend/title_scene.h"
#include "stage/front_link.h"

namespace {

template <typename Scene>
cScene* MakeScene(iStageLink**) {
  return new Scene;
}

}  // namespace

void InstallFrontEndServices() {
  SetSceneFactory(kSceneTitle, MakeScene<cTitleScene>);
  SetSceneSurfaceRelease(ReleaseSceneSurfaces);
}
