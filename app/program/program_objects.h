// Program-wide objects of the shell that start-up fills: the font table and
// the music player.
#pragma once

#include "graphics/font.h"
#include "sound/bgm/bgm_player.h"

extern cFont g_Fonts[kFontCount];
extern cBgmPlayer g_BgmPlayer;
