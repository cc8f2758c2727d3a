// Moving text between dialog controls and strings.
#pragma once

#include <string>

#include "platform/core/handles.h"

// Reads the control's text, at most maximum - 1 bytes (the maximum counts the
// terminator and must not exceed 5,120), never ending inside a double-byte
// character, and sets the string to it.
void GetDlgItemString(plat::HWND dialog, int id, std::string& out, int maximum);
void SetDlgItemString(plat::HWND dialog, int id, const std::string& text);
