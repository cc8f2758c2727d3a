// The program-wide stage objects.
#pragma once

#include "database/chara_def.h"
#include "project/stage_data.h"

// The stage loaded for play: every stage file is loaded into it, and the stage
// scene builds its objects from it.
extern cStageData g_PlayStage;
// The settings part of the stage as loaded (no palettes, no placements);
// replay files are written from it and the play stage together.
extern cStageData g_SpareStage;
// The placed hero's definition of the stage loaded for play.
extern cCharaDef g_CharaDefWork;
