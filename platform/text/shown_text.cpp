/*
 * Splits game text into CP932 characters and kept names, and builds on that split the UTF-8 shown
 * to a person and the way back from an edited text. The reader holds two positions, one in the
 * text and one inside the kept name last met; Next uses up the name before it asks NextPiece for
 * more. Going back, kept names are found again by their shown form and the rest is converted.
 */
#include "platform/text/shown_text.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/files/file.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_encode.h"
#include "platform/text/utf8.h"

namespace plat {

bool ShownTextReader::NextPiece(Piece* piece) {
  // Drops what Next had left of a name, also when the text has ended.
  m_keptAt = m_kept.size();
  if (m_at >= m_text.size()) return false;
  const std::string_view rest = m_text.substr(m_at);
  if (const size_t length = KeptTextAt(rest, &m_kept)) {
    // Marks the new name as used up; Next sets the position to 0 when it wants to read the name
    // itself.
    m_keptAt = m_kept.size();
    *piece = {rest.substr(0, length), true, m_kept, 0};
    m_at += length;
    return true;
  }
  int used = 1;
  const uint32_t code = Cp932CharToUnicode(rest.data(), int(std::min<size_t>(rest.size(), INT_MAX)), &used);
  *piece = {rest.substr(0, size_t(used)), false, {}, code};
  m_at += size_t(used);
  return true;
}

bool ShownTextReader::Next(ShownChar* c) {
  // A loop, since a kept name with an empty shown form yields no character and the next piece must
  // be tried.
  while (m_keptAt >= m_kept.size()) {
    Piece piece;
    if (!NextPiece(&piece)) return false;
    if (!piece.kept) {
      *c = {piece.code, piece.game};
      return true;
    }
    m_keptAt = 0;
  }
  const size_t from = m_keptAt;
  char32_t code = DecodeUtf8(m_kept, m_keptAt);
  if (code == kNotUtf8) {  // never kept: the layer keeps UTF-8 texts only
    code = 0;
    ++m_keptAt;
  }
  *c = {uint32_t(code), code < 0x80 ? std::string_view(m_kept).substr(from, 1) : std::string_view()};
  return true;
}

void ShownTextReader::SkipLine() {
  // A line feed inside a kept name (UTF-8 has none inside a sequence) ends
  // the line there.
  for (; m_keptAt < m_kept.size(); ++m_keptAt)
    if (m_kept[m_keptAt] == '\n') return;
  for (;;) {
    // Remembered so that the line feed can be put back for the next read.
    const size_t at = m_at;
    Piece piece;
    if (!NextPiece(&piece)) return;
    if (!piece.kept) {
      if (piece.game == "\n") {
        m_at = at;
        return;
      }
    } else if (const size_t feed = piece.shown.find('\n'); feed != std::string_view::npos) {
      // Next resumes inside the name, at its line feed.
      m_keptAt = feed;
      return;
    }
  }
}

std::string ShownGameText(std::string_view text) {
  std::string out;
  ShownTextReader reader(text);
  for (ShownTextReader::Piece piece; reader.NextPiece(&piece);) {
    if (piece.kept)
      out += piece.shown;
    else
      AppendUtf8(out, piece.code == 0 && piece.game[0] != 0 ? uint32_t('?') : piece.code);
  }
  return out;
}

bool EditedTextToGame(const std::string& utf8, std::string_view before, std::string* game) {
  struct Kept {
    std::string_view game;
    std::string shown;
  };
  // The shown form is copied because the reader's view of it ends with the next piece; the game
  // bytes are views into before. Empty shown forms are left out: they would match everywhere
  // without moving i.
  std::vector<Kept> kept;
  ShownTextReader reader(before);
  for (ShownTextReader::Piece piece; reader.NextPiece(&piece);)
    if (piece.kept && !piece.shown.empty()) kept.push_back({piece.game, std::string(piece.shown)});
  // The longest first, where one shown name starts another.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return a.shown.size() > b.shown.size(); });
  std::string out, plain, converted;
  // Converts the plain run gathered so far, before a name or at the end, so that the output keeps
  // the order of the input.
  auto takePlain = [&] {
    if (plain.empty()) return true;
    if (!Utf8ToCp932(plain, &converted)) return false;
    out += converted;
    plain.clear();
    return true;
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto name = std::find_if(kept.begin(), kept.end(),
                                   [&](const Kept& k) { return utf8.compare(i, k.shown.size(), k.shown) == 0; });
    if (name != kept.end()) {
      if (!takePlain()) return false;
      out += name->game;
      i += name->shown.size();
      continue;
    }
    const size_t from = i;
    // Moves i past one whole character, so names are looked for only at character starts.
    if (DecodeUtf8(utf8, i) == kNotUtf8) return false;
    plain.append(utf8, from, i - from);
  }
  if (!takePlain()) return false;
  *game = std::move(out);
  return true;
}

}  // namespace plat
