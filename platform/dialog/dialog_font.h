// The glyphs of the drawn dialogs. Any character that Shift-JIS (CP932) can
// encode is drawn with its glyph, yet the atlas holds only the characters that
// the open dialogs show: before each frame the texts of the dialogs (titles,
// controls, list items, the typed and the composed text) are looked through,
// and a character not yet in the atlas has it built again with the characters
// seen so far. The atlas (and the face's file, mapped, not read) lives while a
// dialog is open and is given back when the last one closes, so a game that
// shows a dialog now and then keeps no glyph pages between them. A character
// the dialog face lacks is taken from an installed face that has it.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/text/text_font.h"

namespace plat {

class DialogFont {
 public:
  DialogFont(const char* faceCp932, float pixels);
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  // A character, or those of a CP932 text, wanted in the next frame.
  void Want(ImWchar c);
  void Want(const std::string& cp932);
  // Every text that the dialogs draw next (their titles, their controls' texts
  // and items), the composition text and the characters typed since the last
  // frame.
  void WantDialogTexts(const std::vector<HWND>& dialogs);
  // Before ImGui::NewFrame: builds the atlas when a wanted character is not in
  // it. True when the atlas is new (its texture must be made again).
  bool Update();
  // Changes with every build: a texture made for another build is stale.
  unsigned Build() const { return m_build; }
  // The atlas's pixels (RGBA, white with the glyphs' coverage as alpha).
  bool Pixels(unsigned char** pixels, int* width, int* height);
  // Gives the atlas and the faces' files back (after the last dialog).
  void Release();

 private:
  // One face of the atlas: the dialog face first, then a face for the
  // characters it lacks (found by fontconfig), each with its characters.
  struct Face {
    FaceMatch match;
    void* data = nullptr;  // the file, mapped read-only
    size_t size = 0;
    ImVector<ImWchar> ranges;  // must outlive the atlas built from it
    bool Map();
    void Unmap();
  };
  // The face that draws a character: 0 the dialog face, -1 none.
  int FaceFor(ImWchar c);

  float m_pixels;
  std::vector<Face> m_faces;
  std::map<ImWchar, int> m_faceOf;  // characters the dialog face lacks
  std::set<ImWchar> m_wanted;
  std::set<ImWchar> m_loaded;
  unsigned m_build = 0;
  bool m_built = false;
};

}  // namespace plat
