/*
 * Owns the scene objects, at most one per kind, made by registered factories. A switch deletes the
 * other scenes in a fixed order before creating the wanted one, and the live-stage pointer is kept
 * in step with the stage object.
 */
#include "app/scene/scene_mgr.h"

#include "app/scene/stage_link.h"
#include "graphics/err_box.h"

cSceneMgr g_SceneMgr;
iStageLink* g_pLiveStage = nullptr;

namespace {
SceneFactory g_factories[kSceneKinds] = {};

// The order in which SwitchScene deletes the scenes it does not keep.
constexpr int kDeleteOrder[kSceneKinds] = {kSceneTitle,    kSceneMapMenu,    kSceneWorldMap, kSceneChallenge,
                                           kSceneFreePlay, kSceneReplayList, kSceneStage,    kSceneOption};
}  // namespace

void SetSceneFactory(int kind, SceneFactory factory) {
  if (kind >= 0 && kind < kSceneKinds) g_factories[kind] = factory;
}

int cSceneMgr::SlotIndex(int kind) {
  // The options slot comes before the stage slot.
  if (kind == kSceneStage) return 7;
  if (kind == kSceneOption) return 6;
  return kind;
}

cScene* cSceneMgr::Slot(int kind) const {
  if (kind < 0 || kind >= kSceneKinds) return nullptr;
  return m_pScenes[SlotIndex(kind)];
}

void cSceneMgr::SwitchScene(int kind) {
  for (int k : kDeleteOrder) {
    cScene*& slot = m_pScenes[SlotIndex(k)];
    if (!slot || k == kind) continue;
    // Cleared before the delete, so the pointer does not refer to a stage being destroyed.
    if (k == kSceneStage) g_pLiveStage = nullptr;
    delete slot;
    slot = nullptr;
  }
  // A kind out of range matches nothing in the loop above, so every scene is already gone here.
  if (kind < 0 || kind >= kSceneKinds) return;
  cScene*& slot = m_pScenes[SlotIndex(kind)];
  // A scene that already exists is kept with its state, not restarted.
  if (slot || !g_factories[kind]) return;
  iStageLink* link = nullptr;
  slot = g_factories[kind](&link);
  if (!slot) {
    MemoryErrQuit();
    return;
  }
  if (kind == kSceneStage) g_pLiveStage = link;
}

void cSceneMgr::DeleteScenes() {
  for (int k : kDeleteOrder) {
    cScene*& slot = m_pScenes[SlotIndex(k)];
    if (k == kSceneStage && slot) g_pLiveStage = nullptr;
    delete slot;
    slot = nullptr;
  }
}
