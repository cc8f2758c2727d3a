// Game text as it is shown. The game's texts are CP932 bytes, but a name the
// file layer kept in its raw bytes (a listed name with no exact CP932 form, a
// typed path holding one: plat::KeptTextAt) stands in them as its UTF-8 bytes,
// which often read as CP932 too ("a〜b" as "a縲彙", the 'b' taken into a
// double-byte pair). Whatever shows game text (the error output, boxes and
// drawn dialogs, window titles, the game's fonts) reads it here, so that such
// a name shows as it was listed or typed, and the rest as CP932.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// One character of game text as shown.
struct ShownChar {
  uint32_t code = 0;  // its code point; 0 for bytes that have no Unicode form
  // Its CP932 bytes: a CP932 character's own bytes in the text (1 or 2), the
  // byte of an ASCII character of a kept name; empty for the other characters
  // of a kept name, which may have no CP932 form at all.
  std::string_view cp932;
};

// Reads game text as it is shown, from its start: at each character a kept
// name that starts there (the longest one) is read as the characters it is
// shown with; otherwise a lead byte and a trail byte are one CP932
// character, and every other byte is one.
class ShownTextReader {
 public:
  explicit ShownTextReader(std::string_view text) : m_text(text) {}

  // A piece of the text: one CP932 character or one whole kept name.
  struct Piece {
    std::string_view game;   // its bytes in the text
    bool kept = false;       // a kept name
    std::string_view shown;  // a kept name as shown (UTF-8)
    uint32_t code = 0;       // a CP932 character's code point (0: none)
  };
  // The next piece; false at the text's end. What is left of a kept name
  // that Next was reading is passed over. The views last until the next call.
  bool NextPiece(Piece* piece);

  // The next character; false at the text's end. c's view lasts until the
  // next call.
  bool Next(ShownChar* c);

  // Passes over the rest of the line: the next character read is the line
  // feed that ends it, or none at the text's end.
  void SkipLine();

 private:
  std::string_view m_text;
  size_t m_at = 0;      // the text's next byte
  std::string m_kept;   // the kept name last met, as shown
  size_t m_keptAt = 0;  // Next's next byte of it (its size: none left)
};

// Game text in UTF-8 as it is shown (characters that have no Unicode form
// become '?').
std::string ShownGameText(std::string_view text);

// The game text of a text a person edited (UTF-8) that was shown as
// ShownGameText(before) gives it: a kept name of before that the text still
// shows whole keeps its bytes; the rest is taken as CP932 text. False (game
// untouched) when a character of that rest has no CP932 form.
bool EditedTextToGame(const std::string& utf8, std::string_view before, std::string* game);

}  // namespace plat
