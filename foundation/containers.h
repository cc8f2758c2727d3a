// Bounds-tested containers. Every indexed access in the program goes through At;
// a bad index takes the fatal-error path (report line, quit flag, close request)
// and hands back a harmless element so the caller can carry on until the window closes.
// (A record file's stored index past its record's members is no At: the
// file reports it, and a player's file is refused instead: cDataFile::RefuseBadIndex.)
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <vector>

// The line a bad index is reported with: "err V[%d] ( %d , %d )" or
// "err L[%d] ( %d , %d )" with the index, the size and the element size.
std::string BadIndexText(bool isList, int index, int size, int elementSize);
// Reports a bad index (BadIndexText) to the debug and report logs; sets the
// quit flag and asks the main window to close.
void ReportBadIndex(bool isList, int index, int size, int elementSize);

// One shared element per type for bad accesses. It is reset before it is handed
// out, so no caller sees what an earlier one wrote into it.
template <typename T>
T& FallbackElement() {
  static T element{};
  element = T{};
  return element;
}

template <typename T>
class cVector : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  T& At(int index) {
    if (index >= 0 && static_cast<size_t>(index) < this->size()) return (*this)[index];
    ReportBadIndex(false, index, static_cast<int>(this->size()), static_cast<int>(sizeof(T)));
    return this->empty() ? FallbackElement<T>() : this->front();
  }
  const T& At(int index) const { return const_cast<cVector*>(this)->At(index); }
  int Count() const { return static_cast<int>(this->size()); }
};

template <typename T>
class cList : public std::list<T> {
 public:
  using std::list<T>::list;

  T& At(int index) {
    if (index >= 0 && static_cast<size_t>(index) < this->size()) {
      auto it = this->begin();
      std::advance(it, index);
      return *it;
    }
    ReportBadIndex(true, index, static_cast<int>(this->size()), static_cast<int>(sizeof(T)));
    return FallbackElement<T>();
  }
  const T& At(int index) const { return const_cast<cList*>(this)->At(index); }
  int Count() const { return static_cast<int>(this->size()); }
};

void FillIntVector(cVector<int32_t>& v, int32_t value);
void FillCharVector(cVector<int8_t>& v, int8_t value);

// Appends the item unless an equal one is already held.
template <typename T>
void AppendOnce(cVector<T>& v, const T& item) {
  for (const T& x : v)
    if (x == item) return;
  v.push_back(item);
}

// Removes every element equal to the item, keeping the order of the rest.
template <typename T>
void EraseAll(cVector<T>& v, const T& item) {
  for (auto it = v.begin(); it != v.end();) it = *it == item ? v.erase(it) : it + 1;
}
