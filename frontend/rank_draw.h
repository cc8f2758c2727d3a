// The ranking panel of one result kind and the result box of a finished play,
// drawn with the game's text font (font 1) in rows and cells of 16 pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/rankings.h"
#include "graphics/dd_context.h"

// Table `kind` of the set (cRankTable::Draw); a kind outside the set is the
// bounds-tested error. The marker blit's result, or -1 without a marker.
int DrawRanking(cRankSet& set, DDSURFACEDATA* target, int x, int y, int kind, int markerRow);
// The result values of the current play (the progress record) of the kinds the
// stage and the play mode show, with a marker for each reached position (not -1).
void DrawResultBox(DDSURFACEDATA* target, int x, int y, const std::vector<int32_t>& positions);
