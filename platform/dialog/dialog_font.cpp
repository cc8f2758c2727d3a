/*
 * Collects the characters that the dialogs' texts need and bakes only those, plus printable ASCII,
 * into ImGui's font atlas. The Want methods fill m_wanted; Update moves it into m_loaded, asks
 * FaceFor which face draws each character and builds the whole atlas again, after which Pixels
 * yields the image for a texture. Mapped files stay mapped from one build to the next, until
 * Release or the destructor unmaps them.
 */
#include "platform/dialog/dialog_font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dialog/dialog_internal.h"
#include "platform/text/shown_text.h"
#include "platform/text/text_font.h"
#include "platform/window/ime.h"

namespace plat {

DialogFont::DialogFont(const char* faceCp932, float pixels) : m_pixels(pixels) {
  // Index 0 is reserved for the dialog face, even when no file was found for it; FaceFor and the
  // merging in Update rely on that.
  m_faces.emplace_back();
  m_faces[0].match = MatchFontFace(faceCp932);
}

DialogFont::~DialogFont() {
  for (Face& face : m_faces) face.Unmap();
}

void DialogFont::Want(ImWchar c) {
  // Zero ends ImGui's range lists, so it must not get into the sets. Skipping loaded characters
  // keeps m_wanted empty, and Update idle, while nothing new is shown.
  if (c != 0 && !m_loaded.count(c)) m_wanted.insert(c);
}

void DialogFont::Want(const std::string& cp932) {
  ShownTextReader reader(cp932);
  for (ShownChar c; reader.Next(&c);)
    if (c.code <= 0xFFFF) Want(ImWchar(c.code));
}

void DialogFont::WantDialogTexts(const std::vector<HWND>& dialogs) {
  for (HWND dialog : dialogs) {
    Want(GetWindowTextString(dialog));
    const DialogState* d = FindDialogState(dialog);
    if (!d) continue;
    for (HWND control : d->controls) {
      Want(GetWindowTextString(control));
      if (const ControlState* c = FindControlState(control))
        for (const std::string& item : c->items) Want(item);
    }
  }
  Want(GetCompositionText());
  for (ImWchar c : ImGui::GetIO().InputQueueCharacters) Want(c);
}

bool DialogFont::Face::Map() {
  if (data) return true;
  if (match.file.empty()) return false;
  const int fd = open(match.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* mapped = MAP_FAILED;
  // An empty file is left out because mmap refuses a length of zero. The mapping stays valid after
  // the descriptor is closed.
  if (fstat(fd, &st) == 0 && st.st_size > 0) mapped = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return false;
  data = mapped;
  size = size_t(st.st_size);
  return true;
}

void DialogFont::Face::Unmap() {
  if (data) munmap(data, size);
  data = nullptr;
  size = 0;
}

// Without a dialog face file everything goes to face 0, which leads Update to the default font.
// Otherwise the outcome of a search is remembered, -1 included, so that a character no face has is
// looked up once.
int DialogFont::FaceFor(ImWchar c) {
  if (c < 0x80 || m_faces[0].match.file.empty() || FaceHasCodePoint(m_faces[0].match, c)) return 0;
  auto known = m_faceOf.find(c);
  if (known != m_faceOf.end()) return known->second;
  const FaceMatch match = MatchFaceWithCodePoint(c);
  int index = -1;
  if (!match.file.empty()) {
    for (size_t i = 1; i < m_faces.size() && index < 0; ++i)
      if (m_faces[i].match.file == match.file && m_faces[i].match.index == match.index) index = int(i);
    if (index < 0) {
      m_faces.emplace_back();
      m_faces.back().match = match;
      index = int(m_faces.size() - 1);
    }
  }
  m_faceOf[c] = index;
  return index;
}

bool DialogFont::Update() {
  if (m_built && m_wanted.empty()) return false;
  // Printable ASCII always (typed Latin text needs no new build), '?' among it
  // as the glyph of a character no face has.
  for (ImWchar c = 0x20; c < 0x7F; ++c) m_loaded.insert(c);
  m_loaded.insert(m_wanted.begin(), m_wanted.end());
  m_wanted.clear();
  for (Face& face : m_faces) face.ranges.clear();
  // The set is sorted, so neighbours grow into one first-last pair: 0x41, 0x42, 0x45 become
  // 0x41-0x42 and 0x45-0x45. FaceFor may enlarge m_faces, so the reference to the ranges is taken
  // only after it.
  for (ImWchar c : m_loaded) {
    const int index = FaceFor(c);
    if (index < 0) continue;
    ImVector<ImWchar>& ranges = m_faces[size_t(index)].ranges;
    if (!ranges.empty() && ranges.back() + 1 == c) {
      ranges.back() = c;
    } else {
      ranges.push_back(c);
      ranges.push_back(c);
    }
  }

  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  for (size_t i = 0; i < m_faces.size(); ++i) {
    Face& face = m_faces[i];
    // A further face is merged into the font before it, so none is added when the dialog face
    // could not be.
    if (face.ranges.empty() || (i > 0 && atlas->Fonts.empty()) || !face.Map()) continue;
    face.ranges.push_back(0);
    // Handed over as owned, so that the atlas takes no copy of the file; the
    // ownership is taken back at once, so that the atlas never frees the mapping.
    ImFontConfig cfg;
    cfg.FontNo = face.match.index;
    cfg.FontDataOwnedByAtlas = true;
    cfg.MergeMode = i > 0;
    if (atlas->AddFontFromMemoryTTF(face.data, int(face.size), m_pixels, &cfg, face.ranges.Data))
      atlas->ConfigData.back().FontDataOwnedByAtlas = false;
  }
  if (atlas->Fonts.empty()) atlas->AddFontDefault();
  atlas->Build();
  m_built = true;
  ++m_build;
  return true;
}

bool DialogFont::Pixels(unsigned char** pixels, int* width, int* height) {
  if (!m_built) return false;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(pixels, width, height);
  return *pixels != nullptr;
}

void DialogFont::Release() {
  // Cleared first, since the atlas still points into the mappings and ranges given up below. The
  // matches in m_faces and m_faceOf stay for the next dialog.
  ImGui::GetIO().Fonts->Clear();
  for (Face& face : m_faces) {
    face.Unmap();
    face.ranges.clear();
  }
  m_wanted.clear();
  m_loaded.clear();
  m_built = false;
  ++m_build;
}

}  // namespace plat
