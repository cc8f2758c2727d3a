#include "platform/dialog/dialog_font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dialog/dialog_internal.h"
#include "platform/text/cp932.h"
#include "platform/text/text_font.h"
#include "platform/window/ime.h"

namespace plat {

DialogFont::DialogFont(const char* faceCp932, float pixels) : m_pixels(pixels) {
  const FaceMatch face = MatchFontFace(faceCp932);
  m_faceFile = face.file;
  m_faceIndex = face.index;
}

DialogFont::~DialogFont() { UnmapFace(); }

void DialogFont::Want(ImWchar c) {
  if (c != 0 && !m_loaded.count(c)) m_wanted.insert(c);
}

void DialogFont::Want(const std::string& cp932) {
  for (size_t i = 0; i < cp932.size();) {
    int used = 1;
    const uint32_t c = Cp932CharToUnicode(cp932.c_str() + i, int(cp932.size() - i), &used);
    if (c <= 0xFFFF) Want(ImWchar(c));
    i += size_t(used);
  }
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

bool DialogFont::MapFace() {
  if (m_data) return true;
  if (m_faceFile.empty()) return false;
  const int fd = open(m_faceFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* data = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_size > 0) data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return false;
  m_data = data;
  m_size = size_t(st.st_size);
  return true;
}

void DialogFont::UnmapFace() {
  if (m_data) munmap(m_data, m_size);
  m_data = nullptr;
  m_size = 0;
}

bool DialogFont::Update() {
  if (m_built && m_wanted.empty()) return false;
  // Printable ASCII always (typed Latin text needs no new build), '?' among it
  // as the glyph of a character the face lacks.
  for (ImWchar c = 0x20; c < 0x7F; ++c) m_loaded.insert(c);
  m_loaded.insert(m_wanted.begin(), m_wanted.end());
  m_wanted.clear();
  m_ranges.clear();
  for (ImWchar c : m_loaded) {
    if (!m_ranges.empty() && m_ranges.back() + 1 == c) {
      m_ranges.back() = c;
    } else {
      m_ranges.push_back(c);
      m_ranges.push_back(c);
    }
  }
  m_ranges.push_back(0);

  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  if (MapFace()) {
    // Handed over as owned, so that the atlas takes no copy of the file; the
    // ownership is taken back at once, so that the atlas never frees the mapping.
    ImFontConfig cfg;
    cfg.FontNo = m_faceIndex;
    cfg.FontDataOwnedByAtlas = true;
    if (atlas->AddFontFromMemoryTTF(m_data, int(m_size), m_pixels, &cfg, m_ranges.Data))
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
  ImGui::GetIO().Fonts->Clear();
  UnmapFace();
  m_wanted.clear();
  m_loaded.clear();
  m_ranges.clear();
  m_built = false;
  ++m_build;
}

}  // namespace plat
