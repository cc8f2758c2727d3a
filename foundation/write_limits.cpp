/*
 * Ties the platform's write limit to one object's lifetime: construction installs the refusal hook
 * and then confines writes to the current folder, and destruction lifts the limit before it
 * removes the hook.
 */
#include "foundation/write_limits.h"

#include <cstring>
#include <string>

#include "foundation/log.h"
#include "foundation/report_text.h"
#include "platform/files/write_guard.h"

namespace {

void OnRefusedWrite(const char* path, const char* reason) {
  // Any reason other than "link" gets the outside-the-folder wording.
  const char* why = std::strcmp(reason, "link") == 0 ? "リンクを通しては書き込みません"
                                                     : "プロジェクトフォルダの外には書き込みません";
  std::string line = std::string(why) + " : " + EscapeControlChars(path);
  WriteReportOrKeep(line.c_str());
}

}  // namespace

cProjectWriteLimit::cProjectWriteLimit() {
  plat::SetWriteRefusalHook(OnRefusedWrite);
  m_bActive = plat::ConfineWritesTo(".");
}

cProjectWriteLimit::~cProjectWriteLimit() {
  plat::ConfineWritesTo("");
  plat::SetWriteRefusalHook(nullptr);
}
