// The values a new project's system data starts with, and the value tables
// whose indexes the system data stores.
#pragma once

#include <string>

#include "project/system_data.h"

// The numbered system texts of a new project.
extern const char* const kDefaultSysTexts[kSysTextCount];

// The help text of the options screen (lines joined by "\r\n").
std::string DefaultOptionHelp();

// Font faces by m_nFontFace: 122 names and the empty end entry.
inline constexpr int kFontFaceCount = 123;
inline constexpr int kDefaultFontFace = 60;
extern const char* const FontFaceTable[kFontFaceCount];
// The face m_nFontFace selects; a value outside the table gives the default face.
const char* FontFaceName(int index);

// Display names of the choices of some system data members, each list ended by
// an empty string (for the project's settings screens; the game reads none).
extern const char* const kColourModeLabels[];
extern const char* const kScreenDepthDDLabels[];
extern const char* const kScreenDepthD3DLabels[];
extern const char* const kReplayNameModeLabels[];
extern const char* const kPriorityLabels[];
