/*
 * Formats numbers and times by taking decimal digits off a 64-bit magnitude.
 */
#include "frontend/number_text.h"

#include <algorithm>
#include <cstdint>

namespace {

// Widened before negating, as the lowest int has no positive counterpart in int.
int64_t Magnitude(int n) { return n < 0 ? -int64_t(n) : int64_t(n); }

}  // namespace

int GetDigitNum(int n) {
  int64_t m = Magnitude(n);
  int digits = 1;
  while (m >= 10) {
    m /= 10;
    ++digits;
  }
  return digits;
}

void IntToStrZero(std::string& out, int n, int width, int zeroPad, int plusSign) {
  int64_t m = Magnitude(n);
  const int places = std::max(width, GetDigitNum(n));
  std::string digits(size_t(places), '0');
  for (int i = places - 1; i >= 0; --i) {
    digits[size_t(i)] = char('0' + m % 10);
    m /= 10;
  }
  // The last digit is spared, so 0 stays visible: 42 at width 5 with the plus flag gives "+   42".
  if (!zeroPad)
    for (size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
  std::string text;
  if (n < 0)
    text.push_back('-');
  else if (plusSign)
    text.push_back('+');
  text += digits;
  out.swap(text);
}

void TimeToStr(std::string& out, int hundredths) {
  std::string minutes, seconds, rest;
  // 12345 gives 2 minutes, 3 seconds and 45 hundredths: "02:03.45".
  IntToStrZero(minutes, hundredths / 6000, 2, 1, 0);
  IntToStrZero(seconds, (hundredths / 100) % 60, 2, 1, 0);
  IntToStrZero(rest, hundredths % 100, 2, 1, 0);
  out = minutes + ":" + seconds + "." + rest;
}
