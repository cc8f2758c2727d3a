/*
 * Routes yes/no questions through one replaceable, process-wide function pointer.
 */
#include "foundation/question_box.h"

#include <atomic>

namespace {
std::atomic<QuestionBoxHook> g_questionHook{nullptr};
}  // namespace

void SetQuestionBoxHook(QuestionBoxHook hook) { g_questionHook = hook; }

bool AskYesNo(plat::HWND owner, const char* text, const char* title) {
  // Read once, so the pointer tested is the pointer called.
  QuestionBoxHook hook = g_questionHook;
  return hook ? hook(owner, text, title) : false;
}
