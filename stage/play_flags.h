// Which kind of start the stage is played under; every stage piece asks here.
#pragma once

// Test play: a stage played directly at start-up (from the editor's command
// line or "FreeStage"); the title clears it.
bool IsTestPlay();
// The program was started by the editor.
bool IsEditorStart();
// Started straight into a stage without the editor.
bool IsFreeStagePlay();
// Replay playback (game mode 4).
bool IsReplayPlayback();
// The story modes (game mode 0 or 1).
bool IsStoryMode();
