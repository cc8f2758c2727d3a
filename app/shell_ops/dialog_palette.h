// The palette while a file chooser is open: on an 8-bit DirectDraw display,
// palette entry 0 is black for as long as the chooser is up and afterwards
// back to the game's colour (the working palette's entry 0). Other back ends
// and depths are left alone.
#pragma once

class cDialogPalette {
 public:
  cDialogPalette();
  ~cDialogPalette();
  cDialogPalette(const cDialogPalette&) = delete;
  cDialogPalette& operator=(const cDialogPalette&) = delete;

 private:
  bool m_bActive = false;
};
