// The one loader and saver of the player's files (under user_data\): a file
// is read into a scratch record and taken only when it read whole, so that a
// refused file leaves the record as it was before the load (nothing of what
// was read before the damage). A refusal goes to the registry of
// player_file_damage.h, which tells it and keeps the file from being saved over.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "foundation/player_file_damage.h"
#include "foundation/record.h"

enum class PlayerRead : int {
  Missing,  // nothing there (a link to nothing counts as nothing): no fault
  Loaded,   // read whole
  Refused,  // there but refused: noted and told (RefusePlayerFile; box as given)
};

// Reads the file into the record as a player's file: a damaged body (a count
// of this version other than its declaration, a surplus member index) fails
// the file rather than closing the program. The record is left as the read
// left it: callers read into a scratch record (LoadPlayerRecord).
PlayerRead ReadPlayerRecord(cRecord& record, const std::string& path, PlayerFileKind kind, bool box = true);

// The same in steps, for a file of several records: opens the file as a
// player's record file (null, with the result, when it is missing or refused).
std::unique_ptr<cDataFile> OpenPlayerDataFile(const std::string& path, PlayerFileKind kind, bool box,
                                              PlayerRead& result);
// Closes it: Loaded when everything read succeeded and the caller found it
// whole, else the file is refused as damaged.
PlayerRead ClosePlayerDataFile(std::unique_ptr<cDataFile>& file, PlayerFileKind kind, bool whole, bool box);

// Reads a file of exactly size bytes (no record file) into dst, as above; a
// file of another size is refused as damaged, leaving dst as it was.
PlayerRead ReadPlayerBytes(void* dst, size_t size, const std::string& path, PlayerFileKind kind);

// Loads the file into the record through a scratch copy of it: 1 when it read
// whole; 0 when it is missing or refused, the record keeping its values.
template <typename R>
int LoadPlayerRecord(R& record, const std::string& path, PlayerFileKind kind) {
  R scratch = record;
  if (ReadPlayerRecord(scratch, path, kind) != PlayerRead::Loaded) return 0;
  record = std::move(scratch);
  return 1;
}

// Saves the record unless the file was refused (ClearPlayerFileForSave): 1 when written.
int SavePlayerRecord(cRecord& record, const std::string& path, PlayerSave how);
