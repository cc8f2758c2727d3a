// Loading a file of the player's (under user_data\), and the challenge
// progress file, which a damaged copy must not lose to the next clear.
#pragma once

#include <string>

class cRecord;

// Loads the file into the record: 1 when it loaded. A file that is there but
// refused (damaged, no record file, of a newer version) sets refused and is
// told once a run (TellRefusedPlayerFile); nothing may save over it then. A
// missing file is no fault: the record keeps its values, refused is 0.
int LoadPlayerFile(cRecord& record, const std::string& path, int& refused);

// user_data\challenge\Challenge.dat into the progress, as LoadPlayerFile.
int LoadChallengeFile(cRecord& progress);
// The progress into the challenge file: 0, writing nothing, while the file's
// last load refused it (it is kept for the player).
int SaveChallengeFile(cRecord& progress);
