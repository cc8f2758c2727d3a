/*
 * Counts entries before the first empty string, which must exist.
 */
#include "database/name_list.h"

int NameListCount(const char* const* list) {
  int n = 0;
  while (list[n][0] != '\0') ++n;
  return n;
}
