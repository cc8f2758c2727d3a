// The system commands of items that belong to no other command family: the
// empty command and the loop (nothing), and "フローの変更", which adds,
// replaces or deletes flows of the hero.
#pragma once

class cFlowCmd;
class cHero;

// The operations of "フローの変更" (parameter 0); parameter 1 is the flow ID
// (0 "全て削除": every flow).
enum eChangeFlowOp : int { CHANGE_FLOW_ADD = 0, CHANGE_FLOW_CHANGE = 1, CHANGE_FLOW_DELETE = 2 };

int SysCmdNothing(cHero& hero, cFlowCmd& cmd);
// ChangeFlow without "apply now".
int SysCmdChangeFlow(cHero& hero, cFlowCmd& cmd);

// Changes the hero's flows by the command. Without `applyNow`, while hero 1
// is the current character or any hero's own flows are being stepped, a copy
// of the command waits in the hero's list until they have stepped (the
// flows' step then applies it).
// Add appends the command's flows; change removes the flows of the ID and
// puts the command's flows where the first of them was (at the end when
// none was); delete removes the flows of the ID.
void ChangeFlow(cHero& hero, cFlowCmd& cmd, int applyNow);

// Fills system-command slots 0, 1, 23 and 24 and lets the heroes' flow steps
// apply their waiting change-flow commands (g_pPendingFlowChanges).
void InstallSysCmds();
