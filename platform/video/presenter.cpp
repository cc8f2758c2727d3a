/*
 * Turns a surface into a 0x00RRGGBB frame, writes it as a numbered BMP when a dump folder is set,
 * and hands it to the current presenter's Show. Pixel buffers circulate: PresentSurface takes the
 * spare one, and Recycle gives a shown frame's buffer back. The spare buffer, the last frame and
 * the current presenter each have their own mutex.
 */
#include "platform/video/presenter.h"

#include <cstdio>
#include <memory>

#include "platform/files/file.h"
#include "platform/video/display.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/pixel_work.h"

namespace plat {

void FrameFromSurface(const Surface& s, const Palette* palette, Frame* f) {
  f->width = s.Width();
  f->height = s.Height();
  f->pixels.resize(size_t(f->width) * f->height);
  // The caller's palette wins over the surface's own; with neither, ToArgb gets null and reads an
  // I8 index as a grey level.
  const PaletteEntry* pal = palette ? palette->entries.data()
                            : s.GetPalette() ? s.GetPalette()->entries.data() : nullptr;
  // An 8-bit frame goes through its palette's 256 colours, looked up once.
  uint32_t colours[256];
  if (s.Format() == PixelFormat::I8)
    for (uint32_t i = 0; i < 256; ++i) colours[i] = ToArgb(PixelFormat::I8, i, pal) & 0xFFFFFF;
  for (int y = 0; y < f->height; ++y) {
    uint32_t* out = f->pixels.data() + size_t(y) * f->width;
    if (s.Bpp() == 4) {
      XrgbRow32(out, reinterpret_cast<const uint32_t*>(s.Row(y)), f->width);
    } else if (s.Format() == PixelFormat::I8) {
      const uint8_t* in = s.Row(y);
      for (int x = 0; x < f->width; ++x) out[x] = colours[in[x]];
    } else {
      for (int x = 0; x < f->width; ++x) out[x] = ToArgb(s.Format(), s.GetPixel(x, y), pal) & 0xFFFFFF;
    }
  }
}

Frame FrameFromSurface(const Surface& s, const Palette* palette) {
  Frame f;
  FrameFromSurface(s, palette, &f);
  return f;
}

namespace {
void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char(v >> 8 & 0xFF); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }
}  // namespace

std::string FrameBmpBytes(const Frame& f) {
  // Rounds the row up to a multiple of four: a width of 5 gives 15 bytes of colour and 16 per row.
  const uint32_t rowBytes = (uint32_t(f.width) * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * uint32_t(f.height);
  std::string out;
  out += "BM";
  // The fields before the pixels add up to 54 bytes, 14 of file header and 40 of info header, so
  // 54 is also the offset of the pixel data.
  Put32(out, 54 + dataSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(f.width));
  Put32(out, uint32_t(f.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, dataSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The rows bottom up, each padded to four bytes with zeros, written in
  // place into the string sized once for the whole file: a shot of a large
  // window costs one pass over its pixels, also in a sanitized build.
  out.resize(54 + size_t(dataSize), '\0');
  char* row = out.data() + 54;
  for (int y = f.height - 1; y >= 0; --y, row += rowBytes) {
    const uint32_t* in = f.pixels.data() + size_t(y) * size_t(f.width);
    for (int x = 0; x < f.width; ++x) {
      // BMP stores blue first, which is the low byte of the frame's pixel.
      row[3 * x] = char(in[x] & 0xFF);
      row[3 * x + 1] = char(in[x] >> 8 & 0xFF);
      row[3 * x + 2] = char(in[x] >> 16 & 0xFF);
    }
  }
  return out;
}

bool WriteFrameBmp(const Frame& f, const std::string& path) {
  const std::string out = FrameBmpBytes(f);
  // Saved as the game saves its files: a link in the file's place is
  // replaced, never written through, and a failed write leaves the old file.
  std::unique_ptr<SaveFile> file = BeginSave(path);
  // Commit is reached only after the whole write has succeeded; a null file or a failed step
  // returns false.
  return file && file->Write(out.data(), out.size()) && file->Commit();
}

void Presenter::Present(Frame frame, bool waitShown) {
  // The dump comes before Show, which takes the frame over, and before the count rises, so the
  // first file is number 000000.
  if (!m_dumpFolder.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.bmp", m_count);
    WriteFrameBmp(frame, m_dumpFolder + name);
  }
  ++m_count;
  Show(std::move(frame), waitShown);
}

void Presenter::PresentSurface(const Surface& surface, const Palette* palette, bool waitShown) {
  Frame frame;
  {
    // The lock covers only the swap, so the conversion runs without it. If no buffer has come back
    // yet, the frame starts empty and is sized later.
    std::lock_guard<std::mutex> lock(m_spareMutex);
    frame.pixels.swap(m_spare);
  }
  // A frame that nobody reads keeps its size but skips the conversion, unless a dump needs its
  // pixels. Skipped pixel work takes precedence even over a dump.
  if (PixelWorkSkipped() || (m_unread && m_dumpFolder.empty())) {
    frame.width = surface.Width();
    frame.height = surface.Height();
    frame.pixels.resize(size_t(frame.width) * size_t(frame.height));
  } else {
    FrameFromSurface(surface, palette, &frame);
  }
  Present(std::move(frame), waitShown);
}

void Presenter::Recycle(Frame&& frame) {
  std::lock_guard<std::mutex> lock(m_spareMutex);
  // Keeps the larger of the two buffers, so the spare settles at the biggest frame size and later
  // frames need no new allocation.
  if (frame.pixels.capacity() > m_spare.capacity()) m_spare.swap(frame.pixels);
}

int Presenter::VSyncRate() const { return GetDisplayInfo().refreshRate; }

void Presenter::SetDumpFolder(const std::string& folder) { m_dumpFolder = folder; }

Frame NullPresenter::LastFrame() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_last;
}

void NullPresenter::Show(Frame&& frame, bool) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Leaves the previous frame in the argument, which is recycled after m_mutex is released, so
    // the two locks are never held together.
    std::swap(m_last, frame);
  }
  Recycle(std::move(frame));
}

namespace {
std::mutex g_presenterMutex;
std::shared_ptr<Presenter> g_presenter;
}  // namespace

std::shared_ptr<Presenter> CurrentPresenter() {
  std::lock_guard<std::mutex> lock(g_presenterMutex);
  // Made on first use, and again after SetPresenter was given null, so callers never receive null.
  // The returned shared_ptr keeps a presenter alive for its caller even if it is replaced
  // meanwhile.
  if (!g_presenter) g_presenter = std::make_shared<NullPresenter>();
  return g_presenter;
}

void SetPresenter(std::shared_ptr<Presenter> presenter) {
  std::lock_guard<std::mutex> lock(g_presenterMutex);
  g_presenter = std::move(presenter);
}

}  // namespace plat
