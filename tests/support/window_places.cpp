#include "support/window_places.h"

// XCB, not Xlib: an error is the request's own, never a process-wide
// handler's, while the test's other connections trap theirs on the test's
// thread (support/x_error_trap.h).
#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "support/wall_clock.h"

namespace testing_support {

namespace {

constexpr uint32_t kFollowed = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

// A window as the record knows it: its place in its parent (its outer
// corner, as the server gives it), size and border, and whether it is mapped.
struct Node {
  xcb_window_t parent = XCB_NONE;
  int x = 0, y = 0, width = 0, height = 0, border = 0;
  bool mapped = false;
};

// Windows read under a grab: their state when the grab's request came.
struct Reading {
  uint32_t sequence = 0;
  std::vector<std::pair<xcb_window_t, Node>> nodes;
};

}  // namespace

struct WindowPlaces::Record {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = XCB_NONE;
  std::map<xcb_window_t, Node> nodes;  // the windows followed (the thread's own)
  std::deque<Reading> readings;         // read, not yet in the model
  mutable std::mutex mutex;             // guards places
  std::map<xcb_window_t, std::vector<Place>> places;
  std::atomic<bool> stop{false};
  std::thread thread;

  ~Record() {
    stop = true;
    if (thread.joinable()) thread.join();
    if (connection) xcb_disconnect(connection);
  }

  void Run() {
    const int fd = xcb_get_file_descriptor(connection);
    while (!stop && !xcb_connection_has_error(connection)) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(connection)) {
        Handle(*e);
        std::free(e);
      }
      // Every event before a reading's grab came in before its replies.
      TakeReadings(UINT32_MAX);
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, 20);
    }
  }

  // Readings taken before the event (or before nothing more is queued) go
  // into the model first.
  void TakeReadings(uint32_t sequence) {
    while (!readings.empty() && readings.front().sequence <= sequence) {
      for (const auto& [window, node] : readings.front().nodes) nodes[window] = node;
      readings.pop_front();
      Note();
    }
  }

  void Handle(const xcb_generic_event_t& e) {
    // An error (a window that went before it was followed), or an event a
    // client sent (a manager's synthetic configure): no place.
    if (e.response_type == 0 || (e.response_type & 0x80)) return;
    TakeReadings(e.full_sequence);
    switch (e.response_type & 0x7F) {
      case XCB_CREATE_NOTIFY: {
        const auto& c = reinterpret_cast<const xcb_create_notify_event_t&>(e);
        if (!nodes.count(c.parent) || nodes.count(c.window)) return;
        nodes[c.window] = {c.parent, c.x, c.y, c.width, c.height, c.border_width, false};
        Learn(c.window);
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
        if (Node* n = Find(c.window)) n->x = c.x, n->y = c.y, n->width = c.width, n->height = c.height, n->border = c.border_width;
        break;
      }
      case XCB_GRAVITY_NOTIFY: {
        const auto& g = reinterpret_cast<const xcb_gravity_notify_event_t&>(e);
        if (Node* n = Find(g.window)) n->x = g.x, n->y = g.y;
        break;
      }
      case XCB_MAP_NOTIFY:
        if (Node* n = Find(reinterpret_cast<const xcb_map_notify_event_t&>(e).window)) n->mapped = true;
        break;
      case XCB_UNMAP_NOTIFY:
        if (Node* n = Find(reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window)) n->mapped = false;
        break;
      case XCB_REPARENT_NOTIFY: {
        const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
        Node* n = Find(r.window);
        if (!n) return;
        n->parent = r.parent, n->x = r.x, n->y = r.y;
        // Into a window not followed yet: it and those holding it read now.
        if (!nodes.count(r.parent)) Learn(r.parent);
        break;
      }
      case XCB_DESTROY_NOTIFY: nodes.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window); break;
      default: return;
    }
    Note();
  }

  Node* Find(xcb_window_t window) {
    const auto it = nodes.find(window);
    return it == nodes.end() ? nullptr : &it->second;
  }

  // The window followed from now on, with the windows inside it and those
  // holding it that are not yet: all read at once under a grab of the
  // server, the reading noted with the grab's sequence number.
  void Learn(xcb_window_t window) {
    Reading reading;
    reading.sequence = xcb_grab_server(connection).sequence;
    std::set<xcb_window_t> read;
    ReadDown(window, &reading, &read);
    for (xcb_window_t up = reading.nodes.empty() ? XCB_NONE : reading.nodes.front().second.parent;
         up != XCB_NONE && up != root && !nodes.count(up) && !read.count(up);) {
      const size_t at = reading.nodes.size();
      if (!ReadOne(up, &reading, &read)) break;
      up = reading.nodes[at].second.parent;
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    if (!reading.nodes.empty()) readings.push_back(std::move(reading));
  }

  // The window and every window inside it not followed yet.
  void ReadDown(xcb_window_t window, Reading* reading, std::set<xcb_window_t>* read) {
    std::vector<xcb_window_t> children;
    if (!ReadOne(window, reading, read, &children)) return;
    for (xcb_window_t child : children)
      if (!nodes.count(child) && !read->count(child)) ReadDown(child, reading, read);
  }

  bool ReadOne(xcb_window_t window, Reading* reading, std::set<xcb_window_t>* read,
               std::vector<xcb_window_t>* children = nullptr) {
    read->insert(window);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &kFollowed);
    const xcb_get_geometry_cookie_t g = xcb_get_geometry(connection, window);
    const xcb_get_window_attributes_cookie_t a = xcb_get_window_attributes(connection, window);
    const xcb_query_tree_cookie_t t = xcb_query_tree(connection, window);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, g, nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection, a, nullptr);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, t, nullptr);
    const bool ok = geometry && attributes && tree;
    if (ok) {
      Node n{tree->parent, geometry->x, geometry->y, geometry->width, geometry->height, geometry->border_width,
             attributes->map_state != XCB_MAP_STATE_UNMAPPED};
      reading->nodes.push_back({window, n});
      if (children) {
        const xcb_window_t* c = xcb_query_tree_children(tree);
        children->assign(c, c + xcb_query_tree_children_length(tree));
      }
    }
    std::free(geometry);
    std::free(attributes);
    std::free(tree);
    return ok;
  }

  // Each window's area on the screen now, noted where it changed.
  void Note() {
    const double now = WallSeconds();
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [window, node] : nodes) {
      if (window == root) continue;
      Place p{now, node.x + node.border, node.y + node.border, node.width, node.height, node.mapped};
      bool known = true;
      for (xcb_window_t up = node.parent; up != root; ) {
        const auto it = nodes.find(up);
        if (it == nodes.end()) {
          known = false;
          break;
        }
        p.x += it->second.x + it->second.border;
        p.y += it->second.y + it->second.border;
        p.viewable = p.viewable && it->second.mapped;
        up = it->second.parent;
      }
      if (!known) continue;
      std::vector<Place>& list = places[window];
      const bool same = !list.empty() && list.back().x == p.x && list.back().y == p.y &&
                        list.back().width == p.width && list.back().height == p.height &&
                        list.back().viewable == p.viewable;
      if (!same) list.push_back(p);
    }
  }
};

WindowPlaces::WindowPlaces(const std::string& display) : m_record(std::make_unique<Record>()) {
  Record& r = *m_record;
  int screen = 0;
  r.connection = xcb_connect(display.c_str(), &screen);
  if (xcb_connection_has_error(r.connection)) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(r.connection));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return;
  r.root = it.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (xcb_generic_error_t* error =
          xcb_request_check(r.connection, xcb_change_window_attributes_checked(r.connection, r.root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(error);
    return;
  }
  r.nodes[r.root] = {XCB_NONE, 0, 0, it.data->width_in_pixels, it.data->height_in_pixels, 0, true};
  r.thread = std::thread([&r] { r.Run(); });
}

WindowPlaces::~WindowPlaces() = default;

bool WindowPlaces::Ok() const { return m_record->thread.joinable(); }

std::string WindowPlaces::Place::Str() const { return std::to_string(x) + "," + std::to_string(y); }

std::vector<WindowPlaces::Place> WindowPlaces::Of(unsigned long window) const {
  std::lock_guard<std::mutex> lock(m_record->mutex);
  const auto it = m_record->places.find(xcb_window_t(window));
  return it == m_record->places.end() ? std::vector<Place>{} : it->second;
}

std::string ShownPlaces(const std::vector<WindowPlaces::Place>& places, int width) {
  std::string shown, last;
  for (const WindowPlaces::Place& p : places) {
    if (!p.viewable || p.width < width || p.Str() == last) continue;
    last = p.Str();
    shown += (shown.empty() ? "" : " then ") + last;
  }
  return shown;
}

}  // namespace testing_support
