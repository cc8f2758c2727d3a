#include "platform/text/arguments.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>

#include "platform/files/file.h"
#include "platform/text/cp932_encode.h"

namespace plat {
namespace {

// The code set of the locale the environment names (ASCII: UTF-8).
std::string LocaleCodeSet() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
  if (!locale) return "UTF-8";  // a locale that is not installed: the process would run in C
  const std::string set = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return set == "ANSI_X3.4-1968" || set == "ASCII" || set.empty() ? "UTF-8" : set;
}

// The text as UTF-8 through cd; each byte it cannot read becomes U+FFFD.
// False when there was one.
bool ToUtf8(iconv_t cd, const std::string& text, std::string* utf8) {
  bool valid = true;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  size_t left = text.size();
  char buffer[256];
  while (left > 0) {
    char* out = buffer;
    size_t room = sizeof buffer;
    const size_t done = iconv(cd, &in, &left, &out, &room);
    utf8->append(buffer, size_t(out - buffer));
    if (done == size_t(-1) && errno != E2BIG) {  // a byte it cannot read, or a character cut short at the end
      utf8->append("\xEF\xBF\xBD");
      ++in;
      --left;
      valid = false;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return valid;
}

}  // namespace

bool ArgumentsToUtf8(int argc, const char* const* argv, std::vector<std::string>* args, std::string* error) {
  std::string codeSet = LocaleCodeSet();
  iconv_t cd = iconv_open("UTF-8", codeSet.c_str());
  if (cd == iconv_t(-1)) {  // a code set iconv does not have: read as UTF-8
    codeSet = "UTF-8";
    cd = iconv_open("UTF-8", "UTF-8");
  }
  if (cd == iconv_t(-1)) {
    *error = "the command line cannot be read: iconv has no UTF-8";
    return false;
  }
  args->clear();
  bool converted = true;
  for (int i = 1; i < argc && converted; ++i) {
    std::string utf8, cp932;
    const std::string named = "the command line's argument " + std::to_string(i) + ", \"";
    if (!ToUtf8(cd, argv[i], &utf8)) {
      *error = named + utf8 + "\", is not valid " + codeSet;
      converted = false;
    } else if (!Utf8ToCp932(utf8, &cp932)) {
      *error = named + utf8 + "\", has a character with no Shift-JIS form";
      converted = false;
    } else {
      args->push_back(std::move(utf8));
    }
  }
  iconv_close(cd);
  return converted;
}

std::string ArgumentToGame(const std::string& utf8, bool namesFile) {
  if (namesFile) return TypedPathToGame(utf8);
  std::string cp932;
  return Utf8ToCp932(utf8, &cp932) ? cp932 : utf8;  // ArgumentsToUtf8 saw it convert
}

}  // namespace plat
