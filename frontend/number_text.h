// Number texts of the ranking and result displays.
#pragma once

#include <string>

// Decimal digits of n's magnitude (1 for 0, at most 10).
int GetDigitNum(int n);
// The decimal text of n over max(width, digits) places (width 0: the digits),
// zero-padded; without zeroPad the leading zeros become spaces. A negative n
// gets "-" in front of it all, a non-negative one "+" with the plus flag.
void IntToStrZero(std::string& out, int n, int width, int zeroPad, int plusSign);
// A time in hundredths of a second as "mm:ss.hh" (minutes and seconds with at
// least two digits).
void TimeToStr(std::string& out, int hundredths);
