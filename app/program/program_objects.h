// Program-wide objects of the shell that start-up fills: the font table, the
// digit strips of the three fonts, the music player and its two file tables.
#pragma once

#include "graphics/font.h"
#include "sound/bgm/bgm_player.h"

extern cFont g_Fonts[kFontCount];
// The digit strips "0123456789" of font i (CreateNumberImages) and how they are
// made: no file, colour key on, everything else 0.
extern DDSURFACEDATA g_NumberSurfaces[kFontCount];
extern cBmpDesc g_NumberDescs[kFontCount];
extern cBgmPlayer g_BgmPlayer;
// The music manager's file tables by music number (the ogg and the MIDI name of
// each), filled with their defaults at start-up.
extern cOggName g_BgmOggNames[kBgmCount];
extern cBgmName g_BgmMidiNames[kBgmCount];
