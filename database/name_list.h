// Name lists: the editor's display names of an enumerated setting, in index
// order. A stored index is the position in its list. Unless a list says
// otherwise, one empty string ends it (the end mark is not a choice).
#pragma once

// The number of choices of a list ended by an empty string.
int NameListCount(const char* const* list);
