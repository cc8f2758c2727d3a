// Runs the steps of a headless run's script (app/headless/script_steps.h):
// after every presented frame on the thread that presents it, and on the
// window thread once per pass of an open dialog's modal loop, where the
// dialog steps act. The caller keeps the two from running at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/script_steps.h"
#include "platform/core/types.h"

class cKeyScript;

// What the steps call outside themselves.
struct StepActions {
  void (*EndRun)() = nullptr;
  // The digest starts into the file (false: it cannot be written) or stops.
  bool (*StartDigest)(const std::string& path) = nullptr;
  void (*StopDigest)() = nullptr;
  // Writes the frame shown last as a BMP file (a window run: and the
  // window's pixels beside it); false with the file not written in *unwritten.
  bool (*WriteShot)(const std::string& path, std::string* unwritten) = nullptr;
};

// The cause of the last write refused to this thread, to follow "cannot be
// written": ": it is a link, never written through", ": it lies outside the
// project folder, where a script writes nothing"; "" for another cause. Clears it.
std::string TakeRefusedWriteCause();

class cStepRunner {
 public:
  void Start(std::vector<ScriptStep> steps, cKeyScript* keys, const StepActions& actions);
  bool Empty() const { return m_vSteps.empty(); }
  // All steps done.
  bool Done() const { return m_nNext >= m_vSteps.size(); }
  bool Failed() const { return !m_strFailure.empty(); }
  // The report line of the step that failed ("" while none did).
  const std::string& Failure() const { return m_strFailure; }

  // After a frame was presented (presented: the frames presented so far).
  void OnPresented(uint32_t presented);
  // A pass of an open dialog's modal loop (window thread).
  void OnDialogPass(plat::HWND dialog, int resourceId, uint32_t presented);
  // The run ends with steps left: the current one fails.
  void OnRunEnd(uint32_t presented);
  // The step to run next acts on an open dialog (a dialog step or a shot).
  bool WaitsForDialog() const;

 private:
  enum class eResult { Done, Waiting, Failed };
  eResult Act(const ScriptStep& step, uint32_t presented);
  eResult ActOnDialog(const ScriptStep& step, plat::HWND dialog, int resourceId);
  // A shot step: the frame written, or the step failed with the cause.
  eResult Shoot(const ScriptStep& step, uint32_t presented);
  void Fail(const ScriptStep& step, uint32_t presented, const std::string& why);
  void Next();
  void Begin(uint32_t presented);

  std::vector<ScriptStep> m_vSteps;
  size_t m_nNext = 0;
  bool m_bStarted = false;
  uint32_t m_nStart = 0;     // the frame the current step began on
  uint32_t m_nKeysFree = 0;  // the frame after which the next key step may act
  int m_nMessagesAtKey = 0;  // the messages opened when the last key step acted
  cKeyScript* m_pKeys = nullptr;
  StepActions m_Actions;
  std::string m_strFailure;
};

// True for the steps that act on the open dialog.
bool IsDialogStep(eStepKind kind);
