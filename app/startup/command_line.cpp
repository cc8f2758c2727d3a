/*
 * Finds the editor switch and takes the argument after it as the stage file; without the switch
 * the defaults are returned.
 */
#include "app/startup/command_line.h"

#include <cstring>

#include "foundation/log.h"

namespace {

std::string StripQuotes(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p)
    if (*p != '"') out += *p;
  return out;
}

}  // namespace

int EditorSwitchAt(int argc, const char* const* argv) {
  // Starts past the program name, which leaves 0 free to mean not found.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], kEditorSwitch) == 0) return i;
  return 0;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  const int at = EditorSwitchAt(argc, argv);
  if (at == 0) return line;
  line.bEditorStart = 1;
  if (at + 1 < argc) {
    std::string file = StripQuotes(argv[at + 1]);
    // Measured after the quotes are gone: 259 bytes pass, 260 do not, and bEditorStart stays 1
    // either way.
    if (file.size() > static_cast<size_t>(kMaxPathBytes))
      WriteReportF("コマンドラインが長すぎます（%d バイト）", static_cast<int>(file.size()));
    else
      line.strStageFile = file;
  }
  return line;
}
