// The dialogs drawn with Dear ImGui. Our own glue: SDL events feed ImGui's
// input, the draw lists go out through SDL_RenderGeometryRaw. Dialogs are drawn
// over the game window's last frame; while the game window is hidden (start-up)
// or iconified a dialog gets an SDL window of its own (a dialog for the window
// manager, placed by platform/window/dialog_window_place.h).
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <bitset>
#include <cfloat>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_font.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/dialog/static_text_fit.h"
#include "platform/core/clock.h"
#include "platform/input/held_keys.h"
#include "platform/input/sdl_keys.h"
#include "platform/text/cp932_encode.h"
#include "platform/text/shown_text.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/dialog_window_place.h"
#include "platform/window/ime.h"
#include "platform/window/main_window.h"
#include "platform/window/window_system.h"

namespace plat {

namespace {

constexpr float kFontPixels = float(kDialogFontPixels);

std::string Utf8(const std::string& cp932) { return ShownGameText(cp932); }

// Labels without the '&' of keyboard accelerators.
std::string Label(const std::string& cp932) { return Utf8(WithoutAccelerators(cp932)); }

// Why nobody sees what is drawn in a window: the video driver shows no window
// at all (named on purpose in SDL_VIDEODRIVER). Empty when it is shown.
std::string WhyWindowIsUnseen() {
  if (const char* driver = UnseenVideoDriver())
    return std::string("SDL's video driver \"") + driver + "\" shows no window";
  return {};
}

// The game text's byte offset of a UTF-8 offset inside a text edited from
// the game text before, and back.
int Cp932Offset(const std::string& utf8, int offset, const std::string& before) {
  std::string cp;
  EditedTextToGame(utf8.substr(0, size_t(std::clamp(offset, 0, int(utf8.size())))), before, &cp);
  return int(cp.size());
}
int Utf8Offset(const std::string& cp932, int offset) {
  return int(Utf8(cp932.substr(0, size_t(std::clamp(offset, 0, int(cp932.size()))))).size());
}

bool IsEdit(const ControlState* c) { return c && c->kind == DlgItemKind::Edit; }

struct Host {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool own = false;
  bool modal = false;  // its own window, modal for the iconified game window
  bool gone = false;   // its own window, destroyed by another program
  bool shown = false;  // its own window shown (once its dialog is laid out)
  SDL_Texture* font = nullptr;
  unsigned fontBuild = 0;  // the atlas build the texture shows
};

// Beneath the dialogs: a window of their own is cleared to the dialogs'
// face colour; the game window shows the game's last frame.
void DrawBackdrop(const Host& host) {
  if (host.own) {
    SDL_SetRenderDrawColor(host.renderer, 240, 240, 240, 255);
    SDL_RenderClear(host.renderer);
  } else if (SdlPresenter* p = GetMainPresenter()) {
    p->DrawBackdrop();
  }
}

// The game window's client origin on the screen for the dialogs drawn in it
// (they are placed by their screen position); 0,0 in a window of their own.
ImVec2 DialogsOrigin(const Host& host) {
  if (host.own || IsMainWindowFullScreen()) return ImVec2(0, 0);
  HWND main = GetMainWindow();
  if (!main) return ImVec2(0, 0);
  POINT p{0, 0};
  ClientToScreen(main, &p);
  return ImVec2(float(p.x), float(p.y));
}

Uint32 MainWindowId() {
  SDL_Window* main = GetMainSdlWindow();
  return main ? SDL_GetWindowID(main) : 0;
}

// A dialog's window of its own, with the dialog's title, made hidden, and its
// renderer, made before anything is set on the window (an OpenGL renderer
// makes its X window anew): a dialog for the window manager, and the owner's
// modal window where there is an owner. Watched from then on: another
// program may destroy it. It is shown once its dialog is laid out
// (ShowOwnWindow).
SDL_Window* CreateDialogWindow(HWND dialog, int width, int height, SDL_Window* owner, SDL_Renderer** renderer) {
  const std::string title = Utf8(GetWindowTextString(dialog));
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  *renderer = CreateWindowRenderer(window);
  if (!*renderer) {
    DestroySdlWindow(window);
    return nullptr;
  }
  WriteWindowName(window);
  MakeDialogWindow(window, owner);
  WatchWindow(window, true, owner);
  return window;
}

// The window the dialog is drawn in was destroyed by another program (the
// game window, or the dialog's own).
bool WindowGone(Host& host) {
  if (!host.own) return MainWindowGone();
  if (!host.gone) host.gone = WatchedWindowGone(host.window);
  return host.gone;
}

// A dialog's window of its own shown at the size its dialog takes, where it
// belongs (over the game window it is modal for, else on the work area): the
// player never sees it move or change its size as it comes. The show's wait
// for the window manager is bounded.
void ShowOwnWindow(Host& host) {
  PlaceDialogWindow(host.window, host.modal);
  ShowSdlWindow(host.window);
  host.shown = true;
}

class ImGuiBackend : public DialogBackend {
 public:
  ImGuiBackend() {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    m_font = std::make_unique<DialogFont>(kDialogFontFace, kFontPixels);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.FrameBorderSize = 1;
    style.WindowBorderSize = 1;
    // A window is as large as its dialog, however small: ImGui's least size
    // (32 pixels) would add an empty row below a one-item popup menu.
    style.WindowMinSize = ImVec2(1, 1);
    // Lines and borders one whole pixel wide: anti-aliased lines are drawn as
    // wider textured quads, which the renderer samples unevenly (a border
    // came out two pixels wide, the title bar's line split in two halves).
    style.AntiAliasedLines = false;
    static const int keys[][2] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},         {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},  {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},         {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},   {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},     {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},   {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},             {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},             {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},             {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& k : keys) io.KeyMap[k[0]] = k[1];
  }
  ~ImGuiBackend() override {
    if (m_stillContext) ImGui::DestroyContext(m_stillContext);
    ImGui::DestroyContext(m_context);
  }

  bool Begin(HWND dialog) override {
    ImGui::SetCurrentContext(m_context);
    // Keys and buttons let go while no dialog listened (a key that closed
    // the last dialog is often released after it) must not stay held here.
    if (m_stack.empty()) ForgetInput();
    Host host;
    SDL_Window* main = GetMainSdlWindow();
    SdlPresenter* presenter = GetMainPresenter();
    if (main && presenter && presenter->Renderer() && (SDL_GetWindowFlags(main) & SDL_WINDOW_SHOWN) &&
        !(SDL_GetWindowFlags(main) & SDL_WINDOW_MINIMIZED)) {
      host.window = main;
      host.renderer = presenter->Renderer();
    } else {
      RECT c;
      GetClientRect(dialog, &c);
      RECT w;
      GetWindowRect(dialog, &w);
      if (!OpenSdlVideo()) return false;
      // Over an iconified game window, the dialog's window is the game
      // window's modal one: it is never left behind the game window restored.
      SDL_Window* owner = main && (SDL_GetWindowFlags(main) & SDL_WINDOW_MINIMIZED) ? main : nullptr;
      host.modal = owner != nullptr;
      host.window = CreateDialogWindow(dialog, c.right, c.bottom, owner, &host.renderer);
      if (!host.window) return false;
      host.own = true;
    }
    m_hosts[dialog] = host;
    m_stack.push_back(dialog);
    // A dialog acts only on keys pressed while it is shown: one held down
    // already (its repeats would answer the dialog) is let go by first.
    for (SDL_Keycode key : KeysHeldAtDisplay(host.window)) m_heldBefore.insert(key);
    // The display's own events, while such a key is held (see OnPass).
    if (!m_heldBefore.empty()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SetSdlEventObserver({&ImGuiBackend::Observe, &ImGuiBackend::ObservePass});
    s_self = this;
    m_lastTicks = SDL_GetTicks();
    return true;
  }

  void Frame(HWND dialog) override {
    ImGui::SetCurrentContext(m_context);
    m_quitFollows = false;
    PumpWindowEvents();  // through Observe
    if (m_stack.empty() || m_stack.back() != dialog) return;
    // A dialog drawn where nobody looks waits for nobody, unless a frame
    // probe answers it (a scripted run's steps, a test).
    if (!GetDialogFrameProbe()) {
      const std::string why = Unseen(dialog);
      if (!why.empty()) {
        AnswerUnseenDialog(dialog, why);
        return;
      }
    }
    Host& host = m_hosts[dialog];
    const bool wasGone = host.gone;
    if (WindowGone(host)) {
      // Nothing is drawn into a window that has gone. Its own window
      // destroyed by another program is taken as its close box, once.
      if (host.own && !wasGone) CloseOwnWindow(dialog);
      return;
    }
    Draw(host, dialog);
    DrawUncoveredBelow();
  }

  std::string Unseen(HWND dialog) override { return m_hosts.count(dialog) ? WhyWindowIsUnseen() : std::string(); }

  // A pass waits 10 ms for the user. On the virtual clock (a scripted run in
  // a window) that wait passes at once, since every other thread waits for
  // the dialog: the dialog would be drawn again and again without a pause
  // while it waits for the user. It waits as long in real time first, as a
  // player's dialog does; the virtual clock stands meanwhile, so the run's
  // frames and times stay those of a headless run.
  void Idle() override {
    if (IsVirtualClock()) SDL_Delay(10);
    Sleep(10);
  }

  void End(HWND dialog) override {
    auto it = m_hosts.find(dialog);
    if (it != m_hosts.end()) {
      Host& h = it->second;
      if (h.font) SDL_DestroyTexture(h.font);
      if (h.own) {
        SDL_DestroyRenderer(h.renderer);
        DestroySdlWindow(h.window);
      }
      m_hosts.erase(it);
    }
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), dialog), m_stack.end());
    m_drawnRect.erase(dialog);
    if (m_stack.empty()) {
      SetSdlEventObserver({});
      if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
      // Keys that came after the last frame still move the key table (a key
      // let go with the dialog's end must not stay down for the game).
      for (const InputItem& item : m_input)
        if (item.key.type != 0) OnSdlKeyEvent(item.key);
      m_input.clear();
      m_heldBefore.clear();
      m_letGo.clear();
      m_lastDownHeld = false;
      SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
      m_font->Release();
      m_probePixels = {};
      m_uncoveredBelow.clear();
      m_drawnOrigin.clear();
    }
    SetCompositionText("");
    m_focusDrawn = nullptr;
  }

 private:
  static bool Observe(const SDL_Event& e);
  static void ObservePass(bool starting);
  bool OnEvent(const SDL_Event& e);
  void OnPass(bool starting);
  void Draw(Host& host, HWND top);
  void UpdateFontTexture(Host& host);
  bool HostsBelowTop(Uint32 windowId) const;
  void DrawUncoveredBelow();
  void DrawStill(Host& host);
  void DrawDialog(HWND dialog, bool own, bool active, ImVec2 origin, ImVec2 output);
  void DrawControl(HWND dialog, HWND control, ImVec2 base);
  void RenderDrawData(Host& host);
  bool FitTexts(Host& host, int outputWidth, int outputHeight);
  void ForgetInput();
  void FeedInput(HWND top);
  void FollowTextInput(HWND top);

  static ImGuiBackend* s_self;
  ImGuiContext* m_context = nullptr;
  std::unique_ptr<DialogFont> m_font;
  std::map<HWND, Host> m_hosts;
  std::vector<HWND> m_stack;
  uint32_t m_lastTicks = 0;
  HWND m_focusDrawn = nullptr;
  std::string m_editBuffer;
  std::map<HWND, ImVec4> m_drawnRect;  // x0, y0, x1, y1 in the host window
  bool m_pressedSinceFrame[3] = {};
  bool m_releaseAfterFrame[3] = {};
  // Keys and texts not yet handed on (FeedInput); a text has no key event.
  struct InputItem {
    std::string text;
    SDL_KeyboardEvent key;
  };
  std::deque<InputItem> m_input;
  bool m_editActive = false;  // the focused edit was active in the last frame
  int m_editWait = 0;         // frames its keys waited for it
  HWND m_textInputFor = nullptr;  // the edit that SDL text input was started for
  ImVec4 m_focusEditRect;         // the focused edit as drawn last: x0, y0, x1, y1
  SDL_Rect m_imeRect{};           // the place given to the input method
  bool m_quitFollows = false;     // a close request was taken: SDL's quit request that follows it too
  std::set<SDL_Keycode> m_heldBefore;  // keys held down before the dialog was shown, not yet let go
  bool m_lastDownHeld = false;         // the last key press was one of those: its text types nothing
  std::vector<SDL_Keycode> m_letGo;    // of those, the ones the display reported up before this pass
  std::vector<uint32_t> m_probePixels;  // the window read back for the frame probe
  // The windows of dialogs below the top one's window, uncovered since the
  // last pass: they are drawn again as they stand, in a context of their own
  // (the top dialog's widgets and input stay as they are).
  std::set<Uint32> m_uncoveredBelow;
  // Where each window's dialogs were last drawn from (the game window's
  // client origin then): one below the top is drawn again once the game
  // window has moved on (a manager's animation of a restore, whose last
  // uncover comes while the window is still on its way).
  std::map<Uint32, ImVec2> m_drawnOrigin;
  ImGuiContext* m_stillContext = nullptr;
};

ImGuiBackend* ImGuiBackend::s_self = nullptr;

bool ImGuiBackend::Observe(const SDL_Event& e) { return s_self && s_self->OnEvent(e); }
void ImGuiBackend::ObservePass(bool starting) {
  if (s_self) s_self->OnPass(starting);
}

// SDL drops the release of a key it never saw go down (pressed in another
// program, let go there or before a repeat reached the dialog). The display's
// own events tell it in their place among the others (the key's release, the
// keyboard's state when the focus comes back); and the display is asked again
// before each pass over the events while such a key is held: a key it reports
// up is let go after that pass, as the events that came before its answer (a
// repeat sent before the release) still find it held.
void ImGuiBackend::OnPass(bool starting) {
  if (!starting) {
    for (SDL_Keycode key : m_letGo) m_heldBefore.erase(key);
    m_letGo.clear();
    return;
  }
  m_letGo.clear();
  if (m_heldBefore.empty() || m_stack.empty()) return;
  const std::set<SDL_Keycode> held = KeysHeldAtDisplay(m_hosts[m_stack.back()].window);
  std::set_difference(m_heldBefore.begin(), m_heldBefore.end(), held.begin(), held.end(),
                      std::back_inserter(m_letGo));
}

bool ImGuiBackend::OnEvent(const SDL_Event& e) {
  if (m_stack.empty()) return false;
  HWND top = m_stack.back();
  Host& host = m_hosts[top];
  const Uint32 hostId = SDL_GetWindowID(host.window);
  SDL_Window* main = GetMainSdlWindow();
  ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_WINDOWEVENT:
      // The game window given the keys (brought back by a taskbar, clicked)
      // while the dialog's window is modal for it: they go on to the dialog.
      if (host.modal && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && e.window.windowID == MainWindowId())
        PassFocusToModal(main, host.window);
      if (e.window.windowID == hostId && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        // The desktop's close box of the window the dialog is drawn in is the
        // dialog's own (the game window stays disabled while a dialog runs).
        if (host.own) CloseOwnWindow(top);
        else CloseDialog(top);
        m_quitFollows = true;
        return true;
      }
      // The window the dialogs are drawn in was uncovered: each pass draws it
      // whole (the frame and the dialogs over it), so the game window's own
      // answer, the frame alone, is left out.
      if (e.window.windowID == hostId && e.window.event == SDL_WINDOWEVENT_EXPOSED) return true;
      if (e.window.windowID != hostId && HostsBelowTop(e.window.windowID)) {
        // A window of dialogs that wait under the top one's own window:
        // uncovered, it is drawn again whole (the game window's own answer
        // would be its frame without them); its close box does nothing while
        // they wait.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          m_uncoveredBelow.insert(e.window.windowID);
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID != MainWindowId()) return true;
      }
      return host.own && e.window.windowID == hostId;
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != hostId) return true;
      io.MousePos = ImVec2(float(e.motion.x), float(e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.type == SDL_MOUSEBUTTONDOWN && IsCaptionless(top)) {
        // A popup menu closes on a click beside it.
        auto r = m_drawnRect.find(top);
        const float x = float(e.button.x), y = float(e.button.y);
        const bool inside = e.button.windowID == hostId && r != m_drawnRect.end() && x >= r->second.x &&
                            y >= r->second.y && x < r->second.z && y < r->second.w;
        if (!inside) {
          ClickOutsideDialog(top);
          return true;
        }
      }
      if (e.button.windowID != hostId) return true;
      const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      io.MousePos = ImVec2(float(e.button.x), float(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        io.MouseDown[b] = true;
        m_pressedSinceFrame[b] = true;
      } else if (m_pressedSinceFrame[b]) {
        m_releaseAfterFrame[b] = true;  // a quick click: ImGui sees the press in the next frame first
      } else {
        io.MouseDown[b] = false;
      }
      return true;
    }
    case SDL_MOUSEWHEEL:
      io.MouseWheel += float(e.wheel.y);
      return true;
    case SDL_TEXTINPUT:
      // The repeats of a character key held from before type nothing either
      // (SDL sends a key's text right after the key).
      if (m_lastDownHeld) return true;
      SetCompositionText("");
      m_input.push_back({e.text.text, {}});
      return true;
    case SDL_TEXTEDITING: {
      std::string cp;
      Utf8ToCp932(e.edit.text, &cp);
      SetCompositionText(cp);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (host.own && main && e.key.windowID == SDL_GetWindowID(main)) {
        // Typed into the game window while the dialog waits in a window of its
        // own: not an answer to a dialog the player may not see. A release
        // still lets its key go.
        if (e.type == SDL_KEYUP) OnSdlKeyEvent(e.key);
        return true;
      }
      if (e.type == SDL_KEYUP) {
        m_heldBefore.erase(e.key.keysym.sym);
      } else {
        m_lastDownHeld = m_heldBefore.count(e.key.keysym.sym) != 0;
        if (m_lastDownHeld) return true;
      }
      m_input.push_back({{}, e.key});
      return true;
    case SDL_SYSWMEVENT:
      for (SDL_Keycode key : KeysUpInDisplayEvent(e, m_heldBefore)) m_heldBefore.erase(key);
      return true;
    case SDL_QUIT:
      // SDL follows the close request of its last window with a quit request:
      // the dialog took that close request.
      if (m_quitFollows) {
        m_quitFollows = false;
        return true;
      }
      return false;
    default: return false;
  }
}

void ImGuiBackend::UpdateFontTexture(Host& host) {
  if (!host.font || host.fontBuild != m_font->Build()) {
    if (host.font) SDL_DestroyTexture(host.font);
    host.font = nullptr;
    host.fontBuild = m_font->Build();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (m_font->Pixels(&pixels, &w, &h))
      host.font = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (host.font) {
      SDL_UpdateTexture(host.font, nullptr, pixels, w * 4);
      SDL_SetTextureBlendMode(host.font, SDL_BLENDMODE_BLEND);
    }
  }
}

void ImGuiBackend::Draw(Host& host, HWND top) {
  m_font->WantDialogTexts(m_stack);
  m_font->Update();
  UpdateFontTexture(host);
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->SetTexID(host.font);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(host.renderer, &ow, &oh);
  if (FitTexts(host, ow, oh)) SDL_GetRendererOutputSize(host.renderer, &ow, &oh);
  if (host.own && !host.shown) ShowOwnWindow(host);
  io.DisplaySize = ImVec2(float(std::max(1, ow)), float(std::max(1, oh)));
  const uint32_t now = SDL_GetTicks();
  io.DeltaTime = std::max(0.001f, float(now - m_lastTicks) / 1000.0f);
  m_lastTicks = now;

  const ImVec2 origin = DialogsOrigin(host);
  m_drawnOrigin[SDL_GetWindowID(host.window)] = origin;
  FollowTextInput(top);
  FeedInput(top);
  m_editActive = false;
  ImGui::NewFrame();
  for (HWND d : m_stack) {
    auto it = m_hosts.find(d);
    if (it == m_hosts.end() || it->second.window != host.window) continue;
    DrawDialog(d, host.own, d == top, origin, io.DisplaySize);
  }
  ImGui::Render();
  for (int b = 0; b < 3; ++b) {
    if (m_releaseAfterFrame[b]) io.MouseDown[b] = false;
    m_pressedSinceFrame[b] = m_releaseAfterFrame[b] = false;
  }
  FollowTextInput(top);

  DrawBackdrop(host);
  RenderDrawData(host);
  if (const DialogFrameProbe& probe = GetDialogFrameProbe()) {
    // One buffer for every pass: a scripted run reads the window back on each.
    m_probePixels.resize(size_t(ow) * size_t(oh));
    if (SDL_RenderReadPixels(host.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_probePixels.data(), ow * 4) == 0) {
      for (uint32_t& px : m_probePixels) px &= 0xFFFFFF;
      probe(top, m_probePixels, ow, oh);
    }
  }
  SDL_RenderPresent(host.renderer);
}

bool ImGuiBackend::HostsBelowTop(Uint32 windowId) const {
  for (const auto& [dialog, host] : m_hosts)
    if (dialog != m_stack.back() && SDL_GetWindowID(host.window) == windowId) return true;
  return false;
}

// The windows of dialogs below the top one's window drawn again where they
// were uncovered, or where the game window has moved since they were drawn.
void ImGuiBackend::DrawUncoveredBelow() {
  const std::set<Uint32> uncovered = std::exchange(m_uncoveredBelow, {});
  const SDL_Window* top = m_hosts[m_stack.back()].window;
  std::set<const SDL_Window*> drawn{top};
  for (HWND d : m_stack) {
    Host& host = m_hosts[d];
    if (drawn.count(host.window)) continue;
    const Uint32 id = SDL_GetWindowID(host.window);
    const auto at = m_drawnOrigin.find(id);
    const ImVec2 origin = DialogsOrigin(host);
    const bool moved = at != m_drawnOrigin.end() && (at->second.x != origin.x || at->second.y != origin.y);
    if ((uncovered.count(id) || moved) && drawn.insert(host.window).second && !WindowGone(host)) DrawStill(host);
  }
}

// The dialogs of a window below the top dialog's, drawn again as they stand
// (disabled: they wait for the one over them) over the game's last frame or
// the dialog face, in the context kept for it with the same fonts and style.
void ImGuiBackend::DrawStill(Host& host) {
  if (!m_stillContext) {
    m_stillContext = ImGui::CreateContext(ImGui::GetIO().Fonts);
    const ImGuiStyle style = ImGui::GetStyle();
    ImGui::SetCurrentContext(m_stillContext);
    ImGui::GetStyle() = style;
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::SetCurrentContext(m_context);
  }
  UpdateFontTexture(host);
  ImGui::SetCurrentContext(m_stillContext);
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->SetTexID(host.font);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(host.renderer, &ow, &oh);
  io.DisplaySize = ImVec2(float(std::max(1, ow)), float(std::max(1, oh)));
  io.DeltaTime = 1.0f / 60;
  const ImVec2 origin = DialogsOrigin(host);
  m_drawnOrigin[SDL_GetWindowID(host.window)] = origin;
  ImGui::NewFrame();
  for (HWND d : m_stack)
    if (m_hosts[d].window == host.window) DrawDialog(d, host.own, false, origin, io.DisplaySize);
  ImGui::Render();
  DrawBackdrop(host);
  RenderDrawData(host);
  SDL_RenderPresent(host.renderer);
  ImGui::SetCurrentContext(m_context);
}

// The dialogs with a layout of their own for their texts (message boxes) are
// laid out for the texts as this font draws them, within the room they have:
// the output below a title bar, or the work area for a window of their own,
// which then takes the client area's new size; the others' labels take the
// width their texts need. True when that window changed.
bool ImGuiBackend::FitTexts(Host& host, int outputWidth, int outputHeight) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ImFont* font = atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
  if (!font) return false;
  const DialogTextMeasure measure = [font](const std::string& cp932, int wrapWidth) {
    const std::string text = Label(cp932);
    const ImVec2 s = font->CalcTextSizeA(kFontPixels, FLT_MAX, float(wrapWidth), text.c_str());
    return DialogTextSize{int(std::ceil(s.x)), int(std::ceil(s.y))};
  };
  bool resized = false;
  for (HWND dialog : m_stack) {
    const DialogState* d = FindDialogState(dialog);
    auto it = m_hosts.find(dialog);
    if (!d || it == m_hosts.end() || it->second.window != host.window) continue;
    int roomW = outputWidth, roomH = outputHeight - int(kFontPixels + 2 * ImGui::GetStyle().FramePadding.y);
    if (host.own) {
      RECT area{}, in = NonClientInsets(DWORD(GetWindowLongPtr(dialog, GWL_STYLE)), false);
      SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
      roomW = area.right - area.left - in.left - in.right;
      roomH = area.bottom - area.top - in.top - in.bottom;
    }
    if (!d->dialogTemplate || !d->dialogTemplate->fitTexts) {
      // A template's own layout: its labels take the width their texts need.
      if (!FitStaticTexts(dialog, measure, roomW)) continue;
    } else {
      d->dialogTemplate->fitTexts(dialog, measure, roomW, roomH);
    }
    if (!host.own) continue;
    RECT client;
    GetClientRect(dialog, &client);
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window, &w, &h);
    if (w != client.right || h != client.bottom) {
      SDL_SetWindowSize(host.window, client.right, client.bottom);
      // Not yet shown: placed as it shows.
      if (host.shown) PlaceDialogWindow(host.window, host.modal);
      resized = true;
    }
  }
  return resized;
}

// The keys and texts taken since the last frame go to the dialog and its
// widgets in the order they came, at the pace ImGui reads them: a frame takes
// either texts or one key change, and a key let go in the frame that saw it go
// down waits for the next, so a tap shorter than a frame counts. While the
// focused edit waits for the frame that makes it active, its keys wait too
// (typed ahead, they would be lost).
void ImGuiBackend::FeedInput(HWND top) {
  ImGuiIO& io = ImGui::GetIO();
  const ControlState* fc = FindControlState(GetFocus());
  const bool editing = IsEdit(fc);
  if (editing && !m_editActive && m_editWait < 4) {
    ++m_editWait;
    return;
  }
  if (!editing || m_editActive) m_editWait = 0;
  bool tookText = false, tookKey = false;
  std::bitset<512> wentDown;
  DialogState* d = FindDialogState(top);
  while (!m_input.empty() && d && !d->ended) {
    const InputItem item = m_input.front();
    if (item.key.type == 0) {  // a text
      if (tookKey) break;
      io.AddInputCharactersUTF8(item.text.c_str());
      tookText = true;
      m_input.pop_front();
      continue;
    }
    const bool down = item.key.type == SDL_KEYDOWN;
    const size_t sc = size_t(item.key.keysym.scancode);
    const bool known = sc < std::size(io.KeysDown);
    if ((down && (tookText || tookKey)) || (!down && known && wentDown.test(sc))) break;
    m_input.pop_front();
    // Escape and (in a one-line edit) Return are the dialog's: the input
    // widget would take them to end its editing, and drop the focus.
    const SDL_Keycode sym = item.key.keysym.sym;
    const bool dialogs = editing && (sym == SDLK_ESCAPE || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) &&
                                                          !(fc->itemStyle & ES_MULTILINE)));
    if (known && !dialogs) {
      io.KeysDown[sc] = down;
      if (down) wentDown.set(sc);
    }
    io.KeyShift = item.key.keysym.mod & KMOD_SHIFT;
    io.KeyCtrl = item.key.keysym.mod & KMOD_CTRL;
    io.KeyAlt = item.key.keysym.mod & KMOD_ALT;
    tookKey = tookKey || down;
    const int vk = OnSdlKeyEvent(item.key);
    // Tab in an edit stays with the input widget.
    if (vk == 0x09 && IsEdit(FindControlState(GetFocus()))) continue;
    if (vk != 0) DialogKeyEvent(top, vk, down);
    d = FindDialogState(top);
  }
}

void ImGuiBackend::ForgetInput() {
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
  io.KeyShift = io.KeyCtrl = io.KeyAlt = io.KeySuper = false;
  io.ClearInputCharacters();
  m_input.clear();
  m_editActive = false;
  m_editWait = 0;
  for (int b = 0; b < 3; ++b) m_pressedSinceFrame[b] = m_releaseAfterFrame[b] = false;
  m_textInputFor = nullptr;
  m_lastDownHeld = false;
}

// Text input (and the input method) runs while an edit of the top dialog has
// the focus, and is off otherwise, so that keys typed elsewhere stay keys.
void ImGuiBackend::FollowTextInput(HWND top) {
  HWND focus = GetFocus();
  const bool editing = IsEdit(FindControlState(focus)) && GetParent(focus) == top;
  if (!editing) {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    m_textInputFor = nullptr;
    return;
  }
  if (m_textInputFor != focus || !SDL_IsTextInputActive()) {
    m_textInputFor = focus;
    m_imeRect = {};
    SDL_StartTextInput();
  }
  // The input method's window goes below the edit as drawn.
  const SDL_Rect r{int(m_focusEditRect.x), int(m_focusEditRect.y), int(m_focusEditRect.z - m_focusEditRect.x),
                   int(m_focusEditRect.w - m_focusEditRect.y)};
  if (r.x != m_imeRect.x || r.y != m_imeRect.y || r.w != m_imeRect.w || r.h != m_imeRect.h) {
    m_imeRect = r;
    SDL_SetTextInputRect(&m_imeRect);
  }
}

void ImGuiBackend::DrawDialog(HWND dialog, bool own, bool active, ImVec2 origin, ImVec2 output) {
  DialogState* d = FindDialogState(dialog);
  if (!d) return;
  RECT client;
  GetClientRect(dialog, &client);
  POINT p{0, 0};
  ClientToScreen(dialog, &p);
  const bool captionless = IsCaptionless(dialog);
  const float titleH = own || captionless ? 0.0f : ImGui::GetFrameHeight();
  ImVec2 size(float(client.right), float(client.bottom) + titleH);
  ImVec2 pos = own ? ImVec2(0, 0) : ImVec2(float(p.x) - origin.x, float(p.y) - titleH - origin.y);
  // Always fully inside the output.
  pos.x = std::clamp(pos.x, 0.0f, std::max(0.0f, output.x - size.x));
  pos.y = std::clamp(pos.y, 0.0f, std::max(0.0f, output.y - size.y));
  ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  if (active) ImGui::SetNextWindowFocus();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                           ImGuiWindowFlags_NoScrollWithMouse;
  if (own || captionless) flags |= ImGuiWindowFlags_NoTitleBar;
  m_drawnRect[dialog] = ImVec4(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
  const std::string title = Utf8(GetWindowTextString(dialog)) + "###dlg" + std::to_string(uintptr_t(dialog));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  bool open = true;
  const bool closable = (GetWindowLongPtr(dialog, GWL_STYLE) & WS_SYSMENU) && !own;
  ImGui::Begin(title.c_str(), closable ? &open : nullptr, flags);
  ImGui::PopStyleVar();
  ImGui::BeginDisabled(!active);
  const ImVec2 base = ImGui::GetCursorScreenPos();
  std::vector<HWND> controls = d->controls;
  for (HWND c : controls) {
    if (!IsWindow(c) || !IsWindowVisible(c)) continue;
    DrawControl(dialog, c, base);
    if (FindDialogState(dialog) != d || d->ended) break;
  }
  ImGui::EndDisabled();
  ImGui::End();
  if (!open && active) CloseDialog(dialog);
}

int EditCallback(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
  HWND control = static_cast<HWND>(data->UserData);
  const std::string utf8(data->Buf, size_t(data->BufTextLen));
  std::string cp;
  const std::string before = GetWindowTextString(control);
  // A character with no CP932 form is refused; a kept name shown whole keeps its bytes.
  if (!EditedTextToGame(utf8, before, &cp)) cp = before;
  else ReplaceEditText(control, cp, Cp932Offset(utf8, data->CursorPos, before));
  const std::string now = GetWindowTextString(control);
  const std::string nowUtf8 = Utf8(now);
  if (nowUtf8 != utf8) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, nowUtf8.c_str());
    DWORD s = 0, e = 0;
    SendMessage(control, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    data->CursorPos = data->SelectionStart = data->SelectionEnd = Utf8Offset(now, int(e));
  }
  return 0;
}

// The keyboard's focus on a button, check box or radio button, as the desktop
// shows it: a dotted frame, inside a push button, around the label of the
// others (item: the control as drawn; box: its square or circle, 0 for none).
void DrawFocusFrame(ImDrawList* draw, ImVec2 itemMin, ImVec2 itemMax, float box) {
  ImVec2 a(std::floor(itemMin.x) + 3, std::floor(itemMin.y) + 3), b(std::floor(itemMax.x) - 4, std::floor(itemMax.y) - 4);
  if (box > 0) {
    a = ImVec2(std::floor(itemMin.x + box + ImGui::GetStyle().ItemInnerSpacing.x) - 2, std::floor(itemMin.y) + 1);
    b = ImVec2(std::floor(itemMax.x) + 1, std::floor(itemMax.y) - 2);
  }
  if (b.x <= a.x || b.y <= a.y) return;
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
  auto dot = [&](float x, float y) { draw->AddRectFilled(ImVec2(x, y), ImVec2(x + 1, y + 1), colour); };
  for (float x = a.x; x <= b.x; x += 2) {
    dot(x, a.y);
    dot(x, b.y);
  }
  for (float y = a.y; y <= b.y; y += 2) {
    dot(a.x, y);
    dot(b.x, y);
  }
}

void ImGuiBackend::DrawControl(HWND dialog, HWND control, ImVec2 base) {
  ControlState* c = FindControlState(control);
  if (!c) return;
  RECT r;
  WindowInfo* info = FindWindowInfo(control);
  r = info->rect;
  const ImVec2 pos(base.x + float(r.left), base.y + float(r.top));
  const ImVec2 size(float(r.right - r.left), float(r.bottom - r.top));
  const int id = GetDlgCtrlID(control);
  const std::string text = GetWindowTextString(control);
  const bool enabled = IsWindowEnabled(control);
  ImGui::PushID(control);
  ImGui::SetCursorScreenPos(pos);
  ImGui::BeginDisabled(!enabled);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  switch (c->kind) {
    case DlgItemKind::Static: {
      // Wrapped at the control's right edge (the position is the window's own).
      ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + size.x);
      ImGui::TextUnformatted(Label(text).c_str());
      ImGui::PopTextWrapPos();
      break;
    }
    case DlgItemKind::GroupBox: {
      const float half = ImGui::GetFontSize() / 2;
      draw->AddRect(ImVec2(pos.x, pos.y + half), ImVec2(pos.x + size.x, pos.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
      const std::string l = Label(text);
      const ImVec2 ts = ImGui::CalcTextSize(l.c_str());
      draw->AddRectFilled(ImVec2(pos.x + 6, pos.y), ImVec2(pos.x + 10 + ts.x, pos.y + ts.y), ImGui::GetColorU32(ImGuiCol_WindowBg));
      draw->AddText(ImVec2(pos.x + 8, pos.y), ImGui::GetColorU32(ImGuiCol_Text), l.c_str());
      break;
    }
    case DlgItemKind::PushButton:
    case DlgItemKind::DefPushButton: {
      const bool def = c->kind == DlgItemKind::DefPushButton;
      const bool focused = GetFocus() == control;
      if (def) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
      if (c->itemStyle & BS_LEFT) ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
      // The focused button shows as hovered: the keyboard's choice (Return clicks it).
      if (focused) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_ButtonHovered));
      if (ImGui::Button(Label(text).c_str(), size)) ClickItem(dialog, id);
      if (focused) DrawFocusFrame(draw, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), 0);
      if (focused) ImGui::PopStyleColor();
      if (c->itemStyle & BS_LEFT) ImGui::PopStyleVar();
      if (def) ImGui::PopStyleVar();
      break;
    }
    case DlgItemKind::CheckBox:
    case DlgItemKind::AutoCheckBox: {
      bool v = c->check != 0;
      if (ImGui::Checkbox(Label(text).c_str(), &v)) ClickItem(dialog, id);
      if (GetFocus() == control)
        DrawFocusFrame(draw, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ImGui::GetFrameHeight());
      break;
    }
    case DlgItemKind::RadioButton:
    case DlgItemKind::AutoRadioButton: {
      // The circle's outline stroked as thin segments comes out broken: the
      // outline is a darker disc one pixel larger, drawn under the button's own.
      const float box = ImGui::GetFrameHeight();
      const ImVec2 centre(std::round(pos.x + box * 0.5f), std::round(pos.y + box * 0.5f));
      draw->AddCircleFilled(centre, (box - 1.0f) * 0.5f + 1.0f, ImGui::GetColorU32(ImGuiCol_Border, 2.0f), 24);
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
      if (ImGui::RadioButton(Label(text).c_str(), c->check != 0)) ClickItem(dialog, id);
      if (GetFocus() == control) DrawFocusFrame(draw, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), box);
      ImGui::PopStyleVar();
      break;
    }
    case DlgItemKind::Edit: {
      std::string buffer = Utf8(text);
      buffer.resize(std::max<size_t>(buffer.size() * 2 + 64, 256), '\0');
      ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackEdit;
      if (c->itemStyle & ES_READONLY) flags |= ImGuiInputTextFlags_ReadOnly;
      if (GetFocus() == control && m_focusDrawn != control) {
        ImGui::SetKeyboardFocusHere();
        m_focusDrawn = control;
      }
      ImGui::SetNextItemWidth(size.x);
      if (c->itemStyle & ES_MULTILINE)
        ImGui::InputTextMultiline("##edit", buffer.data(), buffer.size(), size, flags, EditCallback, control);
      else
        ImGui::InputText("##edit", buffer.data(), buffer.size(), flags, EditCallback, control);
      if (GetFocus() == control) {
        m_editActive = m_editActive || ImGui::IsItemActive();
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        m_focusEditRect = ImVec4(a.x, a.y, b.x, b.y);
      }
      if (ImGui::IsItemActivated() && GetFocus() != control) {
        m_focusDrawn = control;
        SetFocus(control);
      }
      const std::string comp = GetCompositionText();
      if (ImGui::IsItemActive() && !comp.empty()) {
        const std::string u = Utf8(comp);
        const ImVec2 at(pos.x, pos.y + size.y);
        const ImVec2 ts = ImGui::CalcTextSize(u.c_str());
        draw->AddRectFilled(at, ImVec2(at.x + ts.x + 4, at.y + ts.y + 2), IM_COL32(255, 255, 220, 255));
        draw->AddText(ImVec2(at.x + 2, at.y + 1), IM_COL32(0, 0, 0, 255), u.c_str());
        draw->AddLine(ImVec2(at.x + 2, at.y + ts.y + 1), ImVec2(at.x + 2 + ts.x, at.y + ts.y + 1), IM_COL32(0, 0, 0, 255));
      }
      break;
    }
    case DlgItemKind::Bitmap: break;
    case DlgItemKind::ScrollBar: {
      int v = c->scroll.pos;
      const int top = std::max(c->scroll.min, c->scroll.max - std::max(0, c->scroll.page - 1));
      ImGui::SetNextItemWidth(size.x);
      if (c->itemStyle & SBS_VERT) {
        if (ImGui::VSliderInt("##scroll", size, &v, c->scroll.min, top, "")) ScrollItem(dialog, id, v);
      } else if (ImGui::SliderInt("##scroll", &v, c->scroll.min, top, "")) {
        ScrollItem(dialog, id, v);
      }
      break;
    }
    case DlgItemKind::ListBox: {
      if (ImGui::BeginListBox("##list", size)) {
        const bool multi = (c->itemStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        const std::vector<std::string> items = c->items;
        for (int i = 0; i < int(items.size()); ++i) {
          ImGui::PushID(i);
          const bool sel = c->selected.count(i) != 0;
          if (ImGui::Selectable(Utf8(items[size_t(i)]).c_str(), sel, ImGuiSelectableFlags_AllowDoubleClick)) {
            if (ImGui::IsMouseDoubleClicked(0)) DoubleClickListItem(dialog, id, i);
            else SelectListItem(dialog, id, i, multi && ImGui::GetIO().KeyCtrl);
          }
          ImGui::PopID();
          if (!FindControlState(control)) break;
        }
        ImGui::EndListBox();
      }
      break;
    }
  }
  ImGui::EndDisabled();
  ImGui::PopID();
}

void ImGuiBackend::RenderDrawData(Host& host) {
  ImDrawData* dd = ImGui::GetDrawData();
  if (!dd) return;
  for (int n = 0; n < dd->CmdListsCount; ++n) {
    const ImDrawList* list = dd->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        cmd.UserCallback(list, &cmd);
        continue;
      }
      const SDL_Rect clip{int(cmd.ClipRect.x), int(cmd.ClipRect.y), int(cmd.ClipRect.z - cmd.ClipRect.x),
                          int(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(host.renderer, &clip);
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      SDL_RenderGeometryRaw(host.renderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, int(sizeof(ImDrawVert)),
                            reinterpret_cast<const SDL_Color*>(&v->col), int(sizeof(ImDrawVert)), &v->uv.x,
                            int(sizeof(ImDrawVert)), list->VtxBuffer.Size - int(cmd.VtxOffset), idx + cmd.IdxOffset,
                            int(cmd.ElemCount), int(sizeof(ImDrawIdx)));
    }
  }
  SDL_RenderSetClipRect(host.renderer, nullptr);
}

}  // namespace

DialogBackend* MakeImGuiBackend() { return new ImGuiBackend; }

}  // namespace plat
