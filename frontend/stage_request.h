// Asks the window thread for the stage-file dialog and waits for its answer.
#pragma once

// 1 when a stage file was chosen and loaded, 0 when the dialog was cancelled.
int RequestStageLoad();
