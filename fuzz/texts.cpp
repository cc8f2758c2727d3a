// Texts: the Shift-JIS helpers and the file layer's path conversion on any bytes.
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "fuzz/fuzz_target.h"
#include "platform/files/file.h"
#include "platform/text/shown_text.h"

void FuzzShiftJis(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  StrCountChars(text.c_str());
  for (size_t limit : {size_t(0), size / 2, size}) {
    const size_t cut = CutAtCharBoundary(text.c_str(), text.size(), limit);
    if (cut > limit) __builtin_trap();
  }
  std::string stripped = text;
  StripPath(stripped);
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  StripPath(buffer.data());
  plat::IsAbsolutePath(text);
  // A game path is found on disk a folder at a time. Paths that stay in the
  // scratch folder only: from the root or through "..", the run would list the
  // machine's real folders (/proc, /usr/lib...) and fuzz them, not the text.
  if (!text.empty() && text[0] != '/' && text.find("..") == std::string::npos) {
    const std::string native = plat::ToNativePath(text);
    plat::FromNativePath(native);
  }
  plat::FromNativePath(text);
  // The error output's reading of the text, with the kept names the layer
  // recorded so far (this run's typed paths among them).
  plat::ShownGameText(plat::TypedPathToGame(text));
  plat::ShownGameText(text);
}
