// Starting and continuing the story in the progress record.
#pragma once

// The progress of a new story: reset, the hero on the world map's start cell,
// lap 0 and the story's lives.
void StartNewStory();
// 1 when story slot n was read whole into the progress; 0 (progress untouched)
// when its file is missing or refused (damaged, of a newer version: told once
// a run, in a box and the report).
int ContinueStory(int slot);
// 1 when the story file of slot n does not exist.
bool StorySlotFree(int slot);
// Tells the slot's file refused, when the slot list found it so (once a run;
// the player chose it and heard the refusal).
void ReportDamagedSlot(int slot);
