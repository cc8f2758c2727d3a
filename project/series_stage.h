// The file of a stage of the numbered series a progress plays (w1-1, w1-2, ...
// or the file the stage-clear command asked for).
#pragma once

#include <string>

class cSaveData;

// Stage stageNo of the progress's series: the file of its clear request when
// it names one, else its stage's name with "-stageNo". 1 when a file of it is
// found: name is then the newest numbered file; 0 otherwise, name being the
// file looked for.
int FindSeriesStageFile(const cSaveData& progress, int stageNo, std::string& name);

// A story progress that goes on inside a numbered series whose current stage
// the game lacks (no file of it, or no stage number): true, with the file it
// names. A progress on the world map names no stage: false.
bool StoryStageMissing(const cSaveData& progress, std::string& stage);
