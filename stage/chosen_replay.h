// The replay being played back: the one chosen in the replay list, through the
// file dialog or on the command line, or the next or previous one of the list.
// Its file is read once, when it is chosen; every set-up of its playback, the
// first and each one again, takes it as it was read then, so that a file
// changed or gone since cannot stop a playback once chosen.
#pragma once

#include <string>

class cStageData;

// Who chose the replay: the playback going on by itself (the next or previous
// one of the list), which passes over a refused file told once a run; or the
// player (the replay list, the file dialog), whose every choice of a refused
// file is answered by its box.
enum class ReplayChooser { Playback, Player };

// Reads the file as LoadReplayFile does. An accepted replay becomes the one
// being played (the one before is dropped): 1. A refused or missing one is
// told as LoadReplayFile tells it (its box again at each choice of the
// player's) and gives 0, the one being played kept.
int ChooseReplay(const std::string& path, ReplayChooser who = ReplayChooser::Playback);

// Puts the replay being played into the play: its key log into
// g_ReplayCurrent (rewound and marked just loaded), its stage into
// g_PlayStage, its settings part into settings and, from files above version
// 172, its progress into g_Progress. False when none was chosen.
bool PutChosenReplayInPlay(cStageData& settings);

// True when the replay being played holds the progress its play started with
// (files above version 172): its playback starts from that progress.
bool ChosenReplayHoldsProgress();

// The data version of the replay being played, as its file was read (the
// program's own while none was chosen).
int ChosenReplayDataVersion();

// No replay is being played (the program's start).
void ForgetChosenReplay();
