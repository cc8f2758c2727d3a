// The bundled demo game: its project data in default\ (which the game copies to
// data\ on its first start), with the bitmaps, waves and music beside it and a
// System.ini. Deterministic: writing it twice gives the same bytes.
#pragma once

#include <filesystem>

namespace builder {

// Writes the whole demo into the folder (made when missing; files there of the
// same names are replaced).
void WriteDemoGame(const std::filesystem::path& folder);

// Only the media: bitmaps, waves and music.
void WriteDemoMedia(const std::filesystem::path& folder);

}  // namespace builder
