// Yes/no questions to the player. The dialog layer fills the hook with its
// message box; until then (and in tests without a scripted answer) every
// question is answered no, the answer that changes nothing.
#pragma once

#include "platform/core/handles.h"

// Shows the question with its title in a yes/no box owned by the window; true
// for yes.
using QuestionBoxHook = bool (*)(plat::HWND owner, const char* text, const char* title);
void SetQuestionBoxHook(QuestionBoxHook hook);

// Asks through the hook; false (no) when no hook is set.
bool AskYesNo(plat::HWND owner, const char* text, const char* title);
