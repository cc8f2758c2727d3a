// The places windows pass through on the screen, as the X server tells them
// and as they happen, for tests of where a window shows: from the moment the
// record begins, on a connection and a thread of its own, the structure
// events (configure, gravity, map, unmap, reparent, destroy) of every window
// made since and of every window that holds one of them (a manager's frame
// and the windows inside it), and from them each window's area on the screen
// and whether it is viewable, noted at each change with the time it was told.
// A place held for no time at all (a window moved twice in a row) is in the
// record, where a test that looks at the window now and then misses it.
//
// A window the record learns of late (made inside a window not followed yet,
// or reparented into one) is read whole once under a grab of the server, and
// that reading takes its place among the events by their sequence numbers.
// The synthetic configure a manager sends its client (ICCCM 4.1.5) is not
// the window's place and is left out.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class WindowPlaces {
 public:
  explicit WindowPlaces(const std::string& display);
  ~WindowPlaces();
  WindowPlaces(const WindowPlaces&) = delete;
  WindowPlaces& operator=(const WindowPlaces&) = delete;

  // Recording: the connection is open and the root window followed.
  bool Ok() const;

  struct Place {
    double at = 0;                            // WallSeconds when the server told it
    int x = 0, y = 0, width = 0, height = 0;  // the window's area on the screen, inside its border
    bool viewable = false;                    // it and every window that holds it mapped
    std::string Str() const;                  // "x,y"
  };
  // The window's places since the record began, oldest first: a new one at
  // each change of its area or of whether it is viewable.
  std::vector<Place> Of(unsigned long window) const;

 private:
  struct Record;
  std::unique_ptr<Record> m_record;
};

// The places in the list at which it was viewable at least the width wide,
// each once where it held it over several entries (a change of size or a
// hidden spell in between is no new place), joined by " then ".
std::string ShownPlaces(const std::vector<WindowPlaces::Place>& places, int width);

}  // namespace testing_support
