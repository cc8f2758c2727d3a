/*
 * Reports bad container indexes and fills vectors. ReportBadIndex returns after asking for the
 * quit, so At can still hand back an element.
 */
#include "foundation/containers.h"

#include <string>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/text.h"

std::string BadIndexText(bool isList, int index, int size, int elementSize) {
  std::string line;
  // Index 7 in a vector of three int32_t gives "err V[7] ( 3 , 4 )".
  FormatString(line, isList ? "err L[%d] ( %d , %d )" : "err V[%d] ( %d , %d )", index, size, elementSize);
  return line;
}

void ReportBadIndex(bool isList, int index, int size, int elementSize) {
  const std::string line = BadIndexText(isList, index, size, elementSize);
  WriteLog(line.c_str());
  WriteReport(line.c_str());
  FatalQuit();
}

void FillIntVector(cVector<int32_t>& v, int32_t value) {
  for (int i = 0; i < v.Count(); ++i) v.At(i) = value;
}

void FillCharVector(cVector<int8_t>& v, int8_t value) {
  for (int i = 0; i < v.Count(); ++i) v.At(i) = value;
}
