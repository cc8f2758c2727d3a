// Game path text: splitting CP932 paths, converting names, folding case.
#include <iconv.h>

#include <cerrno>

#include "platform/files/fs_internal.h"
#include "platform/text/utf8.h"

namespace plat::fs {

bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsCp932Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

SplitPath SplitGamePath(std::string_view path) {
  SplitPath out;
  out.absolute = !path.empty() && path[0] == '/';
  std::string part;
  for (size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (IsCp932Lead(c) && i + 1 < path.size() && IsCp932Trail(static_cast<unsigned char>(path[i + 1]))) {
      part += path[i];
      part += path[++i];
    } else if (c == '\\' || c == '/') {
      if (!part.empty()) out.parts.push_back(std::move(part));
      part.clear();
    } else {
      part += path[i];
    }
  }
  if (!part.empty()) out.parts.push_back(std::move(part));
  return out;
}

namespace {

// One converter per thread and direction; iconv descriptors are not shared.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool Convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string result(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = result.data();
    size_t dstLeft = result.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return false;
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    result.resize(result.size() - dstLeft);
    out = std::move(result);
    return true;
  }

 private:
  iconv_t cd_;
};

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  thread_local Converter conv("CP932", "UTF-8");
  return conv.Convert(utf8, out);
}

char32_t FoldCodePoint(char32_t c) {
  // A character whose Shift-JIS form reads back as another counts as that
  // other one, so that a name typed with either (an input method types
  // U+301C, the game's own names give U+FF5E) finds the file named with the
  // other. The two that read back as ASCII stay apart: U+00A5 would be the
  // separator, U+203E the tilde.
  struct Twin { char32_t from, to; };
  static const Twin kTwins[] = {
      {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
      {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x301C, 0xFF5E},
  };
  for (const Twin& t : kTwins) {
    if (c == t.from) return t.to;
  }
  struct Range { char32_t first, last, minus; };
  static const Range kRanges[] = {
      {U'a', U'z', 0x20},       {0xE0, 0xF6, 0x20},     {0xF8, 0xFE, 0x20},
      {0x3B1, 0x3C1, 0x20},     {0x3C3, 0x3C9, 0x20},   {0x430, 0x44F, 0x20},
      {0x450, 0x45F, 0x50},     {0xFF41, 0xFF5A, 0x20},
  };
  for (const Range& r : kRanges) {
    if (c >= r.first && c <= r.last) return c - r.minus;
  }
  return c;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& out) {
  thread_local Converter conv("UTF-8", "CP932");
  return conv.Convert(cp932, out);
}

std::string NativeNameToGame(std::string_view native) {
  std::string cp932, back;
  if (Utf8ToCp932(native, cp932) && Cp932ToUtf8(cp932, back) && back == native) return cp932;
  // Shown as it is listed; bytes that are no UTF-8 cannot be shown so.
  if (IsUtf8(native)) KeepShownText(native, native);
  return std::string(native);
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (DecodeUtf8(text, i) == kNotUtf8) return false;
  }
  return true;
}

std::u32string FoldedName(std::string_view native) {
  std::u32string out;
  for (size_t i = 0; i < native.size();) {
    char32_t cp = DecodeUtf8(native, i);
    if (cp == kNotUtf8) {
      // A byte outside UTF-8 stands for itself, in a range no code point uses.
      out += static_cast<char32_t>(0x110000 + static_cast<unsigned char>(native[i++]));
    } else {
      out += FoldCodePoint(cp);
    }
  }
  return out;
}

bool MatchWildcard(const std::u32string& pattern, const std::u32string& name) {
  size_t p = 0, n = 0, starP = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace plat::fs
