// The message box's line splitting and geometry on any text: there is
// always a line, only the "$" markers disappear, and the layout holds the
// widest line and every button.

#include "planner/messagelayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const int Buttons = Size > 0 ? Data[0] % 8 : 0;
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const auto Lines = SplitMessage(Text);
    std::string Joined, Expected;
    for (const auto& L : Lines)
        Joined += L;
    std::remove_copy(Text.begin(), Text.end(), std::back_inserter(Expected), '$');
    if (Lines.empty() || Joined != Expected)
        std::abort();

    const int Widest =
        MaxTextWidth(Lines, [](const std::string& L) { return static_cast<int>(L.size()) * 8; });
    const TMsgLayout M = MsgLayout(Widest, static_cast<int>(Lines.size()), 13, Buttons);
    if (M.BoxWidth != Widest || M.Width < Widest || M.Height < MsgMinHeight ||
        M.ButtonLefts.size() != static_cast<std::size_t>(Buttons))
        std::abort();
    for (int Left : M.ButtonLefts)
        if (Left < 0 || Left + 120 > M.Width)
            std::abort();
    return 0;
}
