// Starting and continuing the story in the progress record.
#pragma once

// The progress of a new story: reset, the hero on the world map's start cell,
// lap 0 and the story's lives.
void StartNewStory();
// 1 when story slot n was read whole into the progress; 0 (progress untouched)
// when its file is missing, of a newer version or damaged (reported as
// ReportDamagedSlot does).
int ContinueStory(int slot);
// 1 when the story file of slot n does not exist.
bool StorySlotFree(int slot);
// A report line naming the slot's file and why it cannot be read, when it is
// there and cannot be read whole (the player chose it and heard the refusal).
void ReportDamagedSlot(int slot);
