// The parts of a frame's run of the flows that the ordinary characters and
// the hero share.
#include "objects/chara/chara.h"

namespace {

double AxisSpeed(const cScrollAxis& a) { return a.m_bAtLimit ? 0 : a.m_dSpeed; }

}  // namespace

void cChara::BeginFrameRun(bool followScroll) {
  iStageWorld* world = g_pStageWorld;
  if (world) world->m_pCurChara = this;
  if (followScroll && world) {
    m_dSpeedX = AxisSpeed(world->m_ScrollX);
    if (m_bFlying) m_dSpeedY = AxisSpeed(world->m_ScrollY);
  } else {
    m_dSpeedX = 0;
    if (m_bFlying) m_dSpeedY = 0;
  }
  m_bMoveLocked = 0;
  m_bDecayImpactX = m_bDecayImpactY = 1;
  m_bHidden = 0;
  m_nAnimeRequest = -1;
  m_nAnimeRequestPri = 0;
}

void cChara::EndFrameAnimation() {
  if (m_nAnimeRequest >= 0) {
    m_Anime.ChangePattern(m_nAnimeRequest, 1);
  } else if (m_dImpactX != 0 || m_dImpactY != 0) {
    return;
  } else {
    m_Anime.ChangePattern(m_bFlying ? 2 : 0, 1);
  }
}
