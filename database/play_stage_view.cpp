/*
 * The single shared view; its pointers start out null.
 */
#include "database/play_stage_view.h"

cPlayStageView g_PlayStageView;
