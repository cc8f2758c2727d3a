// The parts of play that the later stage pieces fill (the main frame and its
// contacts, the drawing, the menus and end states, score and lives). Until
// then each does nothing and answers 0: the play state stands still.
#include "objects/hero.h"
#include "stage/stage.h"

void cStage::StateMain() {}

int cStage::CheckPauseKey() { return 0; }
int cStage::ApplyFootBlock(cHero&) { return 0; }
int cStage::TakeFootBlockItem(cHero&) { return 0; }
void cStage::CarryRider(cChara&, cList<cNpc>&) {}
int cStage::TouchItems(cHero&) { return 0; }
