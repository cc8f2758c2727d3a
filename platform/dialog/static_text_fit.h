// A drawn dialog's static texts laid out to their texts. The templates size a
// label for the dialog font they were made with; the font that draws it may
// set its line wider, and the label would then wrap inside a word and run
// out of its box. Such a label takes the width its text needs.
#pragma once

#include "platform/core/handles.h"
#include "platform/dialog/dialog_template.h"

namespace plat {

// Each visible static text of the dialog whose lines, wrapped at its width,
// need more rows than its height holds is widened to its widest line. The
// controls that begin to its right on its rows move right by as much as it
// now reaches into them (a small gap kept), and the dialog widens when
// they, or the static itself, would come nearer its right edge than the
// static's own left margin (or than they were, when nearer already). The
// dialog's client area grows to roomWidth pixels at most: a static whose line
// is wider still takes what room there is, and wraps in it. A static that
// fits its box, and a dialog with a layout of its own for its texts (a message
// box), are left as they are. True when anything moved.
bool FitStaticTexts(HWND dialog, const DialogTextMeasure& measure, int roomWidth);

}  // namespace plat
