/*
 * Chooses who answers the dialogs and holds the script queue for runs without a user. A dialog
 * takes the front script when it begins, has it called once per pass and drops it at its end;
 * nested dialogs have map entries of their own.
 */
#include "platform/dialog/dialog_backend.h"

#include <deque>
#include <map>
#include <memory>

#include "platform/core/clock.h"
#include "platform/dialog/dialog_internal.h"

namespace plat {

namespace {

// A script gets passes 0 to 999; the next one ends the dialog, so a script that never answers
// cannot hang the run.
constexpr int kMaxPasses = 1000;

class ScriptedBackend : public DialogBackend {
 public:
  bool Begin(HWND dialog) override {
    if (m_scripts.empty()) {
      ++m_unanswered;
      return false;
    }
    m_running[dialog] = {std::move(m_scripts.front()), 0};
    m_scripts.pop_front();
    return true;
  }
  void Frame(HWND dialog) override {
    auto it = m_running.find(dialog);
    if (it == m_running.end()) return;
    Run& r = it->second;
    if (r.pass >= kMaxPasses) {
      ++m_unanswered;
      EndDialog(dialog, -1);
      return;
    }
    // The script may open nested dialogs that use the map: work on a copy.
    DialogScript script = r.script;
    // The pass is counted before the script runs and r is left alone afterwards, since a nested
    // modal loop may alter the map meanwhile.
    const int pass = r.pass++;
    script(dialog, pass);
  }
  void Idle() override {}
  void End(HWND dialog) override { m_running.erase(dialog); }

  std::deque<DialogScript> m_scripts;
  int m_unanswered = 0;

 private:
  struct Run {
    DialogScript script;
    int pass;
  };
  std::map<HWND, Run> m_running;
};

ScriptedBackend& Scripted() {
  static ScriptedBackend backend;
  return backend;
}

DialogBackend* g_imgui = nullptr;
bool g_useImGui = false;

}  // namespace

DialogBackend& CurrentDialogBackend() {
  if (g_useImGui) {
    // Made on first use and kept; if none can be made, the scripted back end answers instead.
    if (!g_imgui) g_imgui = MakeImGuiBackend();
    if (g_imgui) return *g_imgui;
  }
  return Scripted();
}

namespace {
DialogFrameProbe g_probe;
}  // namespace

void SetDialogFrameProbe(DialogFrameProbe probe) { g_probe = std::move(probe); }
const DialogFrameProbe& GetDialogFrameProbe() { return g_probe; }

void UseScriptedDialogs() { g_useImGui = false; }
void UseImGuiDialogs() { g_useImGui = true; }
bool IsImGuiDialogs() { return g_useImGui; }

void PushDialogScript(DialogScript script) { Scripted().m_scripts.push_back(std::move(script)); }
void ClearDialogScripts() { Scripted().m_scripts.clear(); }
int PendingDialogScripts() { return int(Scripted().m_scripts.size()); }
int TakeUnansweredDialogs() {
  const int n = Scripted().m_unanswered;
  Scripted().m_unanswered = 0;
  return n;
}

}  // namespace plat
