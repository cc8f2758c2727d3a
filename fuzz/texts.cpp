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
  // The text as shown, with the kept names the layer recorded so far (this
  // run's typed paths among them), read whole, character by character with a
  // line passed over at each one, and taken back from its shown form.
  const std::string typed = plat::TypedPathToGame(text);
  const std::string shown = plat::ShownGameText(typed);
  plat::ShownGameText(text);
  for (size_t skipAt = 0; skipAt < 3; ++skipAt) {
    plat::ShownTextReader reader(typed);
    plat::ShownChar c;
    for (size_t n = 0; reader.Next(&c); ++n)
      if (n % 3 == skipAt) reader.SkipLine();
  }
  std::string game;
  plat::EditedTextToGame(shown, typed, &game);
  plat::EditedTextToGame(text, typed, &game);
}
