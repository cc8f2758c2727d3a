#include "project/stage_globals.h"

#include "database/play_stage_view.h"

cStageData g_PlayStage;
cStageData g_SpareStage;
cCharaDef g_CharaDefWork;

namespace {

// Definitions reach the palettes of the stage loaded for play through the
// database's view; the lists stay where they are for the whole run, since the
// play stage is always reloaded in place.
struct PlayStageViewLink {
  PlayStageViewLink() {
    g_PlayStageView.m_pBlockPalette = &g_PlayStage.m_vBlockPalette;
    g_PlayStageView.m_pCharaPalette = &g_PlayStage.m_vCharaPalette;
    g_PlayStageView.m_pItemPalette = &g_PlayStage.m_vItemPalette;
  }
  ~PlayStageViewLink() {
    g_PlayStageView.m_pBlockPalette = nullptr;
    g_PlayStageView.m_pCharaPalette = nullptr;
    g_PlayStageView.m_pItemPalette = nullptr;
  }
} playStageViewLink;

}  // namespace
