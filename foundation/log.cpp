#include "foundation/log.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <vector>
#include <unordered_map>

#include "foundation/fatal.h"
#include "foundation/report_text.h"
#include "foundation/text.h"
#include "platform/files/file.h"

int bDebugLog = 0;

namespace {

std::string g_logPath;
bool g_logWritten = false;  // the first write of a run truncates the debug log
std::string g_reportPath;
std::atomic<bool> g_reportWriteFailed{false};   // a line could not be written (full disk)
std::atomic<bool> g_reportFailureShown{false};
std::mutex g_keptMutex;
std::vector<std::string> g_keptLines;           // lines from before the report existed

// Text mode: each line feed is stored as carriage return and line feed.
std::string ToTextMode(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Writes the text and a line feed to an open file.
bool WriteLine(plat::File& file, const char* text) {
  std::string line = ToTextMode(std::string(text) + "\n");
  return file.Write(line.data(), line.size());
}

// Report lines come from more than one thread (the window thread, and the
// audio output's opening thread when the device fails): each line is appended
// whole, under this lock.
std::mutex g_appendMutex;

// Opens the existing report file at its end; null when it does not exist.
std::unique_ptr<plat::File> OpenReportForAppend() {
  if (g_reportPath.empty()) return nullptr;
  auto file = plat::OpenFile(g_reportPath, plat::FileMode::Update);
  if (file && !file->Seek(0, plat::SeekFrom::End)) return nullptr;
  return file;
}

// A line that did not reach the report file opened for it.
void NoteWriteResult(bool ok) {
  if (!ok) g_reportWriteFailed = true;
}

// Report lines one format may write per report: a file naming a million
// missing sounds cannot flood the report (nor take the time to write it).
constexpr int kLinesPerFormat = 1000;
std::mutex g_formatMutex;
std::unordered_map<const char*, int> g_formatLines;

// False once the format has written its share of lines; the first line past
// the share says that the rest are left out.
bool TakeReportLine(const char* format) {
  int written;
  {
    std::lock_guard<std::mutex> lock(g_formatMutex);
    written = g_formatLines[format]++;
  }
  if (written < kLinesPerFormat) return true;
  if (written == kLinesPerFormat) {
    std::string notice;
    FormatString(notice, "Report : more than %d lines of \"%s\"; the rest are left out", kLinesPerFormat,
                 format);
    WriteReport(notice.c_str());
  }
  return false;
}

std::string FormatReportLine(const char* format, va_list args) {
  std::string text = FormatReportText(format, args);
  text.resize(CutAtCharBoundary(text.data(), text.size(), kReportLineSize - 1));
  return text;
}

}  // namespace

void SetLogFile(int on, const char* path) {
  bDebugLog = on;
  g_logPath = path ? path : "";
}

int WriteLog(const char* text) {
  if (!bDebugLog) return 0;
  std::unique_ptr<plat::File> file;
  if (!g_logWritten) {
    g_logWritten = true;
    file = plat::OpenFile(g_logPath, plat::FileMode::Create);
  } else {
    file = plat::OpenFile(g_logPath, plat::FileMode::Update);
    if (file) file->Seek(0, plat::SeekFrom::End);
  }
  if (!file) return 0;
  bool ok = WriteLine(*file, text);
  return file->Close() && ok ? 1 : 0;
}

int WriteLogF(const char* format, ...) {
  if (!bDebugLog) return 0;
  va_list args;
  va_start(args, format);
  std::string text = FormatStringV(format, args);
  va_end(args);
  return WriteLog(text.c_str());
}

void WriteLogAndQuit(plat::HWND window, const char* format, ...) {
  if (bDebugLog) {
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    WriteLog(text.c_str());
  }
  bQuit = 1;
  RequestWindowClose(window);
}

int OpenReport(const char* path) {
  // Made anew as a plain file of its own, as a save is: a link in its place
  // (symbolic, or another name of a file) is replaced, never written through.
  auto made = plat::BeginSave(path);
  if (!made || !made->Commit()) return 0;
  g_reportPath = path;
  std::vector<std::string> kept;
  {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    kept.swap(g_keptLines);
  }
  if (!kept.empty()) {
    auto file = OpenReportForAppend();
    bool ok = file != nullptr;
    for (const std::string& line : kept) ok = ok && WriteLine(*file, line.c_str());
    NoteWriteResult(ok && file->Close());
  }
  std::lock_guard<std::mutex> formatLock(g_formatMutex);
  g_formatLines.clear();
  return 1;
}

void WriteReportOrKeep(const char* text) {
  {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_reportPath.empty()) {
      g_keptLines.push_back(text);
      return;
    }
  }
  WriteReport(text);
}

void ForgetReport() {
  std::lock_guard<std::mutex> lock(g_keptMutex);
  g_reportPath.clear();
  g_keptLines.clear();
}

bool ReportWriteFailed() { return g_reportWriteFailed; }

void ShowReportWriteFailure() {
  if (!g_reportWriteFailed || g_reportFailureShown.exchange(true)) return;
  std::string text;
  FormatString(text, "%s に書き込めませんでした。\nディスクの空きが足りないか、ファイルが書き込み禁止です。",
               g_reportPath.c_str());
  ShowErrorBox(text.c_str());
}

const std::string& GetReportPath() { return g_reportPath; }

int WriteReport(const char* text) {
  std::lock_guard<std::mutex> lock(g_appendMutex);
  auto file = OpenReportForAppend();
  if (!file) return 0;
  bool ok = WriteLine(*file, text);
  ok = file->Close() && ok;
  NoteWriteResult(ok);
  return ok ? 1 : 0;
}

int WriteReportF(const char* format, ...) {
  if (!TakeReportLine(format)) return 0;
  va_list args;
  va_start(args, format);
  std::string text = FormatReportText(format, args);
  va_end(args);
  return WriteReport(text.c_str());
}

int WriteReportLogF(const char* format, ...) {
  if (!TakeReportLine(format)) return 0;
  va_list args;
  va_start(args, format);
  std::string text = FormatReportLine(format, args);
  va_end(args);
  {
    std::lock_guard<std::mutex> lock(g_appendMutex);
    auto file = OpenReportForAppend();
    if (!file) return 0;
    bool ok = WriteLine(*file, text.c_str());
    NoteWriteResult(file->Close() && ok);
  }
  WriteLog(text.c_str());
  return 1;
}

int WriteReportErrF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatReportLine(format, args);
  va_end(args);
  if (!TakeReportLine(format)) {
    ShowErrorBox(text.c_str());  // the player still sees it
    return 0;
  }
  std::unique_lock<std::mutex> lock(g_appendMutex);
  auto file = OpenReportForAppend();
  if (!file) {
    // The report is gone (removed, or its disk full): the line is lost, but
    // the player still reads what went wrong.
    lock.unlock();
    WriteLog(text.c_str());
    ShowErrorBox(text.c_str());
    return 0;
  }
  // Handed to the system before the box: lines written while the box is up
  // (how a box nobody sees was answered) follow it, not under it.
  bool ok = WriteLine(*file, text.c_str()) && file->Flush();
  lock.unlock();
  WriteLog(text.c_str());
  // The box is shown while the report file is still open: the line is in the
  // file before the player reads the box, even if the program ends there.
  ShowErrorBox(text.c_str());
  NoteWriteResult(file->Close() && ok);
  return 1;
}
