#include "foundation/containers.h"

#include <string>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "foundation/text.h"

void ReportBadIndex(bool isList, int index, int size, int elementSize) {
  std::string message;
  FormatString(message, isList ? "err L[%d] ( %d , %d )" : "err V[%d] ( %d , %d )", index, size,
               elementSize);
  WriteLog(message.c_str());
  // Read from a player's file: that file is refused by its loader and the game plays on.
  if (RefuseFileBeingRead()) return;
  WriteReport(message.c_str());
  // Read from a damaged file: the player is told which, before the close starts.
  ReportDamagedFileBeingRead();
  FatalQuit();
}

void FillIntVector(cVector<int32_t>& v, int32_t value) {
  for (int i = 0; i < v.Count(); ++i) v.At(i) = value;
}

void FillCharVector(cVector<int8_t>& v, int8_t value) {
  for (int i = 0; i < v.Count(); ++i) v.At(i) = value;
}
