// The program writes only inside its project folder: each write refused there
// (through a link, or into a linked folder that lies outside) gets a report line.
#pragma once

// Limits writes to the current folder while it lives (the program's run).
class cProjectWriteLimit {
 public:
  cProjectWriteLimit();
  ~cProjectWriteLimit();
  cProjectWriteLimit(const cProjectWriteLimit&) = delete;
  cProjectWriteLimit& operator=(const cProjectWriteLimit&) = delete;
  // False when the current folder could not be read (nothing is limited then).
  bool Active() const { return m_bActive; }

 private:
  bool m_bActive = false;
};
