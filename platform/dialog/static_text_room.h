// The room a static text has in a drawn dialog. The templates size their
// static texts for the dialog font they were made with; the font that draws
// them may set a line a little wider, and a label sized for one line would
// then wrap inside a word. Such a line takes the free room to its right first.
#pragma once

#include "platform/core/handles.h"

namespace plat {

// The width in pixels, from the static's left edge, that its text may take:
// up to a small gap before the nearest other control that begins to its right
// on any of its rows, the inside of a group box around it, and the dialog's
// right edge less a margin as wide as the static's own on the left. Never
// less than the control's own width.
int StaticTextRoom(HWND control);

}  // namespace plat
