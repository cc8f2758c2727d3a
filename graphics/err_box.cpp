/*
 * Shows error boxes through one function, ErrBoxEx, which picks the graphics layer's box in full
 * screen and the platform's message box otherwise; the formatting variants and the foundation's
 * hook end there too.
 */
#include "graphics/err_box.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "graphics/dd_context.h"
#include "graphics/dd_dialog.h"
#include "platform/video/message_box.h"

namespace {
DDMesBoxFunc g_mesBox = nullptr;

void BoxHook(const char* text) { ErrBox(text); }
}  // namespace

void SetDDMesBox(DDMesBoxFunc func) { g_mesBox = func; }

int ErrBoxEx(const char* lpText, const char* lpCaption, int nType) {
  // Until the graphics layer has started, its window mode is not consulted and the platform's box
  // is used.
  if (DDSet.bStarted && DDSet.nWindowMode == 0)
    return g_mesBox ? g_mesBox(lpText, lpCaption, nType) : DDMesBox(lpText, lpCaption, unsigned(nType));
  return plat::ShowMessageBox(lpText, lpCaption, nType);
}

int ErrBox(const char* lpText) { return ErrBoxEx(lpText, "エラー", plat::MB_OK); }

int ErrBoxF(const char* lpFormat, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, lpFormat);
  // Longer text is cut to 1023 bytes and a terminator.
  std::vsnprintf(buffer, sizeof buffer, lpFormat, args);
  va_end(args);
  return ErrBox(buffer);
}

int DebugErrBoxF(const char* lpFormat, ...) {
  if (!bDebugLog) return 0;
  char buffer[1024];
  va_list args;
  va_start(args, lpFormat);
  std::vsnprintf(buffer, sizeof buffer, lpFormat, args);
  va_end(args);
  return ErrBox(buffer);
}

void MemoryErrQuit() {
  ErrBox("メモリが不足しています！");
  FatalQuit();
}

void InstallErrorBoxHook() { SetErrorBoxHook(BoxHook); }
