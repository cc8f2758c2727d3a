/*
 * Storage for the shell's shared objects; every digit-strip descriptor starts with the same
 * values.
 */
#include "app/program/program_objects.h"

cFont g_Fonts[kFontCount];
DDSURFACEDATA g_NumberSurfaces[kFontCount];
cBmpDesc g_NumberDescs[kFontCount] = {{{}, 1}, {{}, 1}, {{}, 1}};
cBgmPlayer g_BgmPlayer;
cOggName g_BgmOggNames[kBgmCount];
cBgmName g_BgmMidiNames[kBgmCount];
