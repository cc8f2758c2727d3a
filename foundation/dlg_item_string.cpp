#include "foundation/dlg_item_string.h"

#include <algorithm>

#include "foundation/text.h"
#include "platform/dialog/dialog.h"

void GetDlgItemString(plat::HWND dialog, int id, std::string& out, int maximum) {
  char buffer[5120];
  const int size = std::clamp(maximum, 1, int(sizeof buffer));
  // One byte more than asked, so that a cut double-byte character can be seen and dropped whole.
  const int got = int(plat::GetDlgItemText(dialog, id, buffer, std::min(size + 1, int(sizeof buffer))));
  out.assign(buffer, CutAtCharBoundary(buffer, size_t(std::max(0, got)), size_t(size - 1)));
}

void SetDlgItemString(plat::HWND dialog, int id, const std::string& text) {
  plat::SetDlgItemText(dialog, id, text.c_str());
}
