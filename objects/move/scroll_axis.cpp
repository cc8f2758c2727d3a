/*
 * Moves the view along one axis and holds it within limits: SetLimits and SetSpeed prepare the
 * bounds and the step, Advance applies the step and Clamp enforces the bounds.
 */
#include "objects/move/scroll_axis.h"

#include "project/stage_globals.h"

void cScrollAxis::Clamp() {
  if (m_dPos <= m_nLower) {
    m_dPos = m_nLower;
    m_bAtLimit = 1;
  } else if (m_dPos + m_nViewSize >= m_nUpper) {
    int top = m_nUpper - m_nViewSize;
    // Limits closer together than the view pin it to the lower one: 320 and 800 with a view of 640
    // give 160, raised to 320.
    if (top < m_nLower) top = m_nLower;
    m_dPos = top;
    m_bAtLimit = 1;
  } else {
    m_bAtLimit = 0;
  }
}

void cScrollAxis::Advance() {
  m_dPos += m_dSpeed;
  Clamp();
}

void cScrollAxis::SetSpeed(int on, int n) {
  m_nSpeedValue = n;
  if (on) {
    const double steps = g_PlayStage.m_dSteps > 0 ? g_PlayStage.m_dSteps : 1.0;
    m_dSpeed = n * 0.1 / steps;
    m_bAuto = 1;
  } else {
    m_dSpeed = 0;
    m_bAuto = 0;
  }
}

void cScrollAxis::SetLimits(int a, int b, int useA, int useB) {
  m_nLower = useA ? m_nOrigin + a * 32 : m_nOrigin;
  if (useB) {
    m_nUpper = m_nOrigin + (b + 1) * 32;
    if (m_nUpper < m_nLower) m_nUpper = m_nLower;
  } else {
    m_nUpper = m_nEnd;
  }
}
