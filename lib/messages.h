#pragma once
// Error reporting: the pending error number is shown through the one message
// sink that the program installs, so this library never touches a window
// system.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr int MaxMessageNumber = 399;

// The message table, by number. Its texts are made when one is first asked
// for, so that a start that shows no message never builds the table.
class TMessageTable {
public:
    std::string& operator[](std::size_t Number);
    // Replaces a text (a number beyond the table is ignored); before the
    // table is built, only this one text is kept.
    void Replace(std::size_t Number, std::string Text);
    // Puts the original texts back.
    void Reset();

private:
    std::unique_ptr<std::array<std::string, MaxMessageNumber + 1>> Texts;
    std::vector<std::pair<std::size_t, std::string>> Replaced; // until Texts is built
};

extern TMessageTable MessageTable;
// The number waiting to be shown (0: none).
extern int32_t PendingMessage;

// Puts the original texts back into the message table.
void LoadMsg();

enum class TMsgDlgType { mtError, mtInformation, mtConfirmation, mtWarning, mtCustom };

// Where every message of the program goes: shows Text modally and returns
// when the user has closed it. The window programs install their message
// box; the console tools and tests install their own.
using TMessageSink = std::function<void(TMsgDlgType, const std::string& Text)>;

// Installs Sink and returns the one it replaces. An empty sink restores the
// default, which writes the text to standard error.
TMessageSink SetMessageSink(TMessageSink Sink);

// Shows a text of the program's own.
void ShowMessage(TMsgDlgType Kind, const std::string& Text);

void ClearPendingMessage();

// Shows the pending numbered message, if any, as Kind and clears it. A
// number outside the table shows message 1.
void ShowPendingMessage(TMsgDlgType Kind);
