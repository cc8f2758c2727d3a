#include "app/shell_ops/dialog_palette.h"

#include "graphics/dd_palette.h"
#include "platform/video/ddraw_device.h"

namespace {

bool EightBitDirectDraw() { return DDSet.bStarted && !lpDTCon && lpDDraw && DDSet.nBpp == 8 && lpDDPalette; }

// The chooser is drawn over the picture last shown: show it again with the entry as set now.
void SetEntryZero(const PALETTEENTRY& colour) {
  lpDDPalette->entries[0] = colour;
  lpDDraw->PresentPrimary();
}

}  // namespace

cDialogPalette::cDialogPalette() : m_bActive(EightBitDirectDraw()) {
  if (m_bActive) SetEntryZero({0, 0, 0, lpDDPalette->entries[0].peFlags});
}

cDialogPalette::~cDialogPalette() {
  if (m_bActive && EightBitDirectDraw()) SetEntryZero(DisplayPalette[0]);
}
