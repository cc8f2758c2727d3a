// The display part of the system report, as the video and text layers know it:
// the screen, the dialogs' font, the mode the graphics layer runs in and the
// device it draws with.
#pragma once

#include "foundation/system_report.h"

// The one instance; the entry point hands it to SetDisplayFacts.
cDisplayFacts* GraphicsDisplayFacts();
