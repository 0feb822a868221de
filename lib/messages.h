#pragma once
// Error reporting: the pending error number is shown through a dialog that
// the program installs, so this library never touches a window system.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

constexpr int MaxMessageNumber = 399;

// The message table, by number, and the number waiting to be shown (0: none).
extern std::array<std::string, MaxMessageNumber + 1> MessageTable;
extern int32_t PendingMessage;

// Fills the message table; calling it again puts the original texts back.
void LoadMsg();

enum class TMsgDlgType { mtError, mtInformation, mtConfirmation, mtWarning, mtCustom };

// Shows Text modally and returns when the user has closed the dialog.
using TMessageDialog = std::function<void(TMsgDlgType, const std::string& Text)>;

// Installs the dialog MessErr uses; an empty function restores the default,
// which writes the text to standard error.
void SetMessageDialog(TMessageDialog Dialog);

// Shows a text of the program's own through the installed dialog.
void ShowText(TMsgDlgType Kind, const std::string& Text);

void ClearPendingMessage();

// S selects the kind: 0 error, 1 information, 2 confirmation, 3 warning,
// 4 and above custom.
void MessErr(uint8_t S);
