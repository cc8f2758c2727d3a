// Presenters show finished frames. The devices convert their visible surface into
// a Frame (32-bit XRGB, palette applied) and hand it to the current presenter.
// The null presenter (the default) keeps the last frame for tests and headless runs;
// the SDL presenter (sdl_presenter.h) shows it in a window. A debug switch writes
// every presented frame into a folder as a 24-bit BMP file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video/surface.h"

namespace plat {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The surface converted to XRGB (an I8 surface through the palette given, or its own).
Frame FrameFromSurface(const Surface& surface, const Palette* palette = nullptr);
// The same into *out, reusing its pixel storage.
void FrameFromSurface(const Surface& surface, const Palette* palette, Frame* out);

// The bytes of a frame as a 24-bit bottom-up BMP file.
std::string FrameBmpBytes(const Frame& frame);
// Writes a frame as a 24-bit bottom-up BMP file (a game path; saved through a
// temporary file, so a link in its place is replaced); false on failure.
bool WriteFrameBmp(const Frame& frame, const std::string& path);

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Hands a frame over. waitShown: return only once it was shown (VSync on).
  void Present(Frame frame, bool waitShown);
  // Converts the surface into a frame made in the storage of one the presenter
  // is done with (no allocation per frame), then presents it.
  void PresentSurface(const Surface& surface, const Palette* palette, bool waitShown);
  // Debug switch: write every presented frame as <folder>/frame_NNNNNN.bmp ("" = off).
  void SetDumpFolder(const std::string& folder);
  // While on, PresentSurface hands frames over unconverted (their size alone,
  // as when the pixel work is skipped) unless the dump folder is set: for a
  // headless run in which nothing looks at a presented frame.
  void SetFramesUnread(bool unread) { m_unread = unread; }
  int PresentedCount() const { return m_count; }
  // The refresh rate a present that waits for its frame to be shown is paced
  // by (the display's vertical sync); 0 when such a present does not wait for
  // the display, so that the caller has to pace frames itself. The base answers
  // with the (simulated) display's rate of display.h.
  virtual int VSyncRate() const;
  // The name of the renderer that shows the frames on the display, as SDL
  // names its renderers ("software", "opengl", "opengles2"); empty when none
  // does (the frames stay in memory).
  virtual std::string RendererName() const { return ""; }

 protected:
  virtual void Show(Frame&& frame, bool waitShown) = 0;
  // Subclasses hand back the frames they drop; their storage makes the next one.
  void Recycle(Frame&& frame);

 private:
  std::string m_dumpFolder;
  std::atomic<bool> m_unread{false};
  int m_count = 0;
  std::mutex m_spareMutex;
  std::vector<uint32_t> m_spare;
};

class NullPresenter : public Presenter {
 public:
  Frame LastFrame() const;

 protected:
  void Show(Frame&& frame, bool waitShown) override;

 private:
  mutable std::mutex m_mutex;
  Frame m_last;
};

// The presenter the devices use (a NullPresenter until another is set).
std::shared_ptr<Presenter> CurrentPresenter();
void SetPresenter(std::shared_ptr<Presenter> presenter);

}  // namespace plat
