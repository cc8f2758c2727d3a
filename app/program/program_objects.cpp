#include "app/program/program_objects.h"

cFont g_Fonts[kFontCount];
cBgmPlayer g_BgmPlayer;
