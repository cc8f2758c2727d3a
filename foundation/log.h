// The debug log "EC_Game.txt" (switched off at start and never on) and the
// report log "Report_Game.txt". Both are text files written line by line: each
// write opens the file, writes one line, and closes it again; every line feed
// in what is written is stored as carriage return and line feed.
#pragma once

#include <string>

#include "platform/core/handles.h"

// Report lines formatted by the report writers hold at most this many bytes.
inline constexpr int kReportLineSize = 1024;

// Debug log.
extern int bDebugLog;
void SetLogFile(int on, const char* path);
int WriteLog(const char* text);
int WriteLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// WriteLogF when the switch is on; then, whatever the switch, the fatal path:
// the quit flag is set and WM_CLOSE is posted to the window.
void WriteLogAndQuit(plat::HWND window, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Report log.
// Lines written through a format (the ...F writers) are limited to 1,000 per
// format and report: the first line past that says the rest are left out.
// Creates the report file empty and remembers its path; 0 when it cannot be
// created. A link in its place is replaced by a plain file.
int OpenReport(const char* path);
// The remembered report path (empty before OpenReport succeeded).
const std::string& GetReportPath();
// Appends the text and a line feed to the existing report file; 0 when it cannot be opened.
int WriteReport(const char* text);
int WriteReportF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into 1,023 bytes at most, appends it as a report line, then to the debug log.
int WriteReportLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As WriteReportLogF, then shows the same text in the error box; the box is
// shown also when the report cannot be opened (0 then).
int WriteReportErrF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted writers write the control characters of their text arguments
// (%s) as escapes, so a name cannot start a line of its own.

// A line written now when the report exists, else kept and written first by
// OpenReport (notes from before the report is made, e.g. a refused lock file).
void WriteReportOrKeep(const char* text);
// The start of a run, before its report exists: the report of a run before
// (a test's) is no longer written to, and lines kept for it are dropped.
void ForgetReport();
// True once a report line could not be written (a full disk, a read-only file).
bool ReportWriteFailed();
// At shut-down: when a report line was lost, says so once in an error box.
void ShowReportWriteFailure();
