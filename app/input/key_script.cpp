/*
 * Feeds scheduled key events to the platform's key states. Apply moves an index past the events it
 * has sent, so none fires twice. The registered script is a bare pointer, so its owner must keep
 * it alive while it is set.
 */
#include "app/input/key_script.h"

#include <algorithm>

#include "platform/input/keyboard.h"

namespace {
cKeyScript* g_pScript = nullptr;
}  // namespace

void cKeyScript::Press(uint32_t frame, int vk, uint32_t frames) {
  Add(frame, vk, 1);
  Add(frame + frames, vk, 0);
}

// The search starts at the first unapplied event, so one added for a frame already passed goes out
// on the next Apply.
void cKeyScript::Add(uint32_t frame, int vk, int down) {
  // Kept in frame order; events of one frame keep the order they were added in.
  auto at = std::upper_bound(m_vEvents.begin() + m_nNext, m_vEvents.end(), frame,
                             [](uint32_t f, const KeyScriptEvent& e) { return f < e.nFrame; });
  m_vEvents.insert(at, KeyScriptEvent{frame, vk, down});
}

void cKeyScript::Apply(uint32_t frame) {
  while (m_nNext < m_vEvents.Count() && m_vEvents[m_nNext].nFrame <= frame) {
    const KeyScriptEvent& e = m_vEvents[m_nNext++];
    plat::SetKeyDown(e.nVk, e.bDown != 0);
  }
}

void SetKeyScript(cKeyScript* script) { g_pScript = script; }
cKeyScript* KeyScript() { return g_pScript; }
