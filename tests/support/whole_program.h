// The whole program run headless as the game's entry runs it, for tests: what
// it showed the player, the answers to its questions, the drawing mode chosen
// before, and a title scene that closes the program.
#pragma once

#include <string>
#include <utility>
#include <vector>

class cScene;
class iStageLink;
struct HeadlessRun;
namespace builder {
struct DemoOptions;
}

namespace testing_support {

// Every error box, message box, full-screen box and question the program
// showed, in order.
extern std::vector<std::string> g_shownBoxes;
// The answer every question gets (false: no).
extern bool g_questionAnswer;

// Records the boxes and questions (the list emptied, questions answered no)
// and gives the program the null presenter; bQuit cleared.
void StartRecordingBoxes();
// Takes the recorders, the presenter and the audio device away again.
void StopRecordingBoxes();
// True when a box or question held the text.
bool BoxShown(const std::string& part);

// Boot.dat saying the drawing mode was chosen before and not to ask again
// (no one answers the dialog headless).
void WriteNoAskBootData();

// Window.dat of the current folder as a close at the place leaves it, its
// bytes written out: the data version, the count of five blocks (client x,
// y, width, height, maximised or not), the record's end.
void WriteWindowDat(int x, int y, int width, int height, int maximised = 0);

// The demo written into the current folder as after its first start, when
// the player let data\ be made from default\; with its options changed.
void WriteDemoPlayFolder();
void WriteDemoPlayFolderWith(const builder::DemoOptions& options);
// System.ini of the current folder without the frame-rate text, which would
// differ between runs of the same frames.
void TurnOffFrameRateText();
// Sets lines of the current folder's System.ini: a NAME=VALUE line replaces
// the line of that name, or goes before the closing "Exit" line; an empty
// value takes the line of that name out.
void SetSystemIniValues(const std::vector<std::pair<std::string, std::string>>& values);

// Runs AppMain headless on null audio with the given arguments after "game".
int RunHeadless(std::vector<const char*> args = {});
// Runs the program with the game's services as the headless run mode runs it
// with the run's switches (app/headless/headless_run.h).
int RunWithServices(const HeadlessRun& run);
// As `game -script FILE` runs it: in a real window when window is set, else
// headless; at most frames frames.
int RunScript(const std::string& file, bool window, int frames);

// The frames the escape title ran; it presses Escape on its third frame.
extern int g_escapeTitleFrames;
cScene* MakeEscapeTitle(iStageLink**);

}  // namespace testing_support
