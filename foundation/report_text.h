// Report lines made from a format: every text argument (%s) has its control
// characters written as escapes (\n, \r, \t, \xNN), so that a name read from
// a project's files cannot start a line of its own or rewrite one. The
// format's own line feeds stay.
#pragma once

#include <cstdarg>
#include <string>

std::string FormatReportText(const char* format, va_list args);
// The text with its control characters written as escapes.
std::string EscapeControlChars(const char* text);
