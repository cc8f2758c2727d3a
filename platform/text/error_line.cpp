#include "platform/text/error_line.h"

#include <iconv.h>

#include <cstdio>

#include "platform/text/cp932.h"

namespace plat {
namespace {

// The text converted strictly from one encoding to UTF-8; false when it is
// not valid in it.
bool Converts(const char* from, const std::string& text, std::string* utf8) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == iconv_t(-1)) return false;
  std::string out(text.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t left = text.size();
  char* to = out.data();
  size_t room = out.size();
  const bool done = iconv(cd, &in, &left, &to, &room) != size_t(-1) && left == 0;
  iconv_close(cd);
  out.resize(out.size() - room);
  if (done) *utf8 = std::move(out);
  return done;
}

}  // namespace

void WriteErrorLine(const std::string& cp932) {
  std::string utf8;
  // A name kept in its raw bytes (one the file layer or the command line found
  // no exact Shift-JIS form for) reads as UTF-8, not as Shift-JIS.
  if (Converts("CP932", cp932, &utf8) || Converts("UTF-8", cp932, &utf8))
    WriteErrorLineUtf8(utf8);
  else
    WriteErrorLineUtf8(Cp932TextToUtf8(cp932.data(), int(cp932.size())));
}

void WriteErrorLineUtf8(const std::string& utf8) {
  const std::string line = utf8 + "\n";
  // One write: a line is not cut by another thread's.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plat
