// Integer window scales: the client area is s x 640 by s x 480.
#include <algorithm>
#include <cstdint>

#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_state.h"
#include "foundation/text.h"

using namespace plat;

namespace {
RECT WorkArea() {
  RECT area{0, 0, 640, 480};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}
}  // namespace

int NearestScale(int width, int height) {
  // In 64 bits: a stored size may be any number.
  return int(std::max<int64_t>(1, std::min((int64_t(width) + 320) / 640, (int64_t(height) + 240) / 480)));
}

int LargestScale(const RECT& area) {
  const int s = std::min((area.right - area.left) / 640, (area.bottom - area.top) / 480);
  return int16_t(s);
}

int cMainWnd::MaxScale() const { return LargestScale(WorkArea()); }

int cMainWnd::CurrentScale() const {
  RECT client{};
  if (!::plat::GetClientRect(m_hWnd, &client)) return 0;
  return NearestScale(client.right - client.left, client.bottom - client.top);
}

void cMainWnd::SetScale(int scale) {
  RECT window{}, client{};
  GetWindowRect(m_hWnd, &window);
  ::plat::GetClientRect(m_hWnd, &client);
  const RECT area = WorkArea();
  const int w = scale * 640, h = scale * 480;
  int x = window.left + (client.right - client.left) / 2 - w / 2;
  int y = window.top;
  // Kept on the work area: a panel along the left or the top, or a monitor
  // right of or below another, starts it away from the origin.
  if (x < area.left)
    x = area.left;
  else if (x + w >= area.right)
    x = area.right - w;
  if (y < area.top)
    y = area.top;
  else if (y + h >= area.bottom)
    y = area.bottom - h;
  SetClientRect(x, y, w, h);
}

void cMainWnd::ApplyMaxScale() {
  SendMessage(m_hWnd, WM_SYSCOMMAND, WPARAM(MaxScale()), 0);
  CenterOnDesktop();
}

void cMainWnd::BuildScaleItems() {
  m_bScaleItemsBuilt = 1;
  m_vScaleItems.clear();
  for (int s = 1; s <= MaxScale() && s <= kMaxWindowScale; ++s) {
    std::string item;
    FormatString(item, "%d00%% (%d*%d)", s, s * 640, s * 480);
    m_vScaleItems.push_back(item);
  }
}

void cMainWnd::ShowScaleMenu() {
  const ProgramMessageHooks& h = GetProgramMessageHooks();
  if (m_vScaleItems.empty() || !h.ShowScaleMenu) return;
  std::vector<const char*> items;
  for (const std::string& s : m_vScaleItems) items.push_back(s.c_str());
  // The menu takes every key: the game stands still meanwhile, as it does
  // under every dialog of the window, and reads none of them.
  SuspendWorkers();
  const int id = h.ShowScaleMenu(m_hWnd, items.data(), int(items.size()), CurrentScale());
  ResumeWorkers();
  if (id >= 1 && id <= int(items.size())) SendMessage(m_hWnd, WM_SYSCOMMAND, WPARAM(id), 0);
}
