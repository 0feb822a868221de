#pragma once
// What the windows of all three programs ask of the platform, each in one
// place: the standard message box, the end of the program, running a window
// modally, the desktop centring and the form colour. A program installs it
// once at start; tests replace the message sink and the end, and step into
// a modal loop through a one-shot hook.

#include "controls/colors.h"
#include "lib/messages.h"

#include <functional>
#include <string>

class QDialog;
class QWidget;

// The desktop's message box: the kind's icon and title, Text as given, one
// OK button, modal over the active window; returns when it is closed. A
// custom box carries the program's title.
void ShowDesktopMessageBox(TMsgDlgType Kind, const std::string& Text);

// Installs the program's side of the platform: every message goes to the
// desktop's message box, custom boxes titled ProgramTitle (UTF-8).
void InstallWindowServices(const std::string& ProgramTitle);

// Ends the program with exit code 0 at once: every file is complete on disk
// by then, and static destructors must not run under a live application.
// With an end hook installed (tests) the hook runs instead and EndProgram
// returns; every caller returns straight after it.
void EndProgram();
void SetProgramEnd(std::function<void()> Hook);

// Runs Window modally and returns its result. The hook set by OnNextModal
// runs once inside that modal loop, with the window shown, and is then
// cleared: a test acts in the window there and closes it.
int ExecModal(QDialog* Window);
void OnNextModal(std::function<void(QWidget*)> Hook);
// True while a hook waits for its modal window.
bool NextModalPending();

// Centres Window on the desktop of its screen (the primary one before it has
// a screen of its own).
void CentreOnDesktop(QWidget* Window);

// Fills Window's background with Color.
void SetFormColor(QWidget* Window, TColor Color);
