// Saving the play as a replay file: automatically when a play ends, and on
// F1/F2 from any state of the stage. The replay-file issue fills these; until
// then nothing is saved and no key acts.
#pragma once

// 1 when it saved (or tried to save) a file; 0 when nothing was due, the key
// log was empty or the disk is too full.
int AutoSaveReplay();
// 1 when a save was offered and the window thread has finished with it; the
// calling state's frame then ends without drawing.
int CheckReplaySaveKeys();
