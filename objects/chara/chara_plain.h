// The plain drawing of a character's frame (no character effect): at its
// screen rectangle, stretched from the cell when enlarged, with the colour
// operation when the graphic record asks for it.
#pragma once

struct DDSURFACEDATA;
class cChara;
struct cGraphicSrc;

void DrawCharaPlain(const cChara& c, DDSURFACEDATA* target, const cGraphicSrc& src);
