// Loads a stage file for play and prepares the progress record for it: used
// by start-up (test play), the stage-file dialog (message 1026), the stage's
// end state and the front end.
#pragma once

// 1 loaded, 0 failed (the loader reported it). numbered is passed on to the
// loader. A failed load other than a path too long also sets the quit flag and
// asks the main window to close, so the program closes in order.
int PlayStageFile(const char* path, int numbered);
