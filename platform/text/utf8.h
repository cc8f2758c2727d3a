// UTF-8 sequences one code point at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// What DecodeUtf8 gives for bytes that are no UTF-8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[i] and moves i past it; kNotUtf8 (i
// unchanged) when the bytes there are no UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF are none).
char32_t DecodeUtf8(std::string_view s, size_t& i);

// Appends the code point's UTF-8 form.
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace plat
