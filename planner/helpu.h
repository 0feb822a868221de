#pragma once
// The help window: topic list on the left, the chosen topic's text on the
// right, a picture at the lower left, a status bar and a close button.

#include <cstdint>

class THelpF;
class TFrameHelpF;

extern THelpF* HelpF;
extern TFrameHelpF* FrameHelpF;

// Mode codes of HelpWinShow: which of the two pictures the window shows.
constexpr int HelpModeFirstPicture = 0;
constexpr int HelpModeSecondPicture = 1;

// Creates the help window and its title frame once; reads the help index.
void CreateHelpF();

// Shows topic Index (an entry number of the index) in the given mode.
void HelpWinShow(int32_t Index, int Mode);
