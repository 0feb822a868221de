#pragma once
// Line splitting and window geometry of the planner's message box, without a
// window system: the caller measures text through a callback.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Position (from 1, in bytes) of the first "$"; without one, of the first "!";
// without that, of the first "?"; 0 when the text has none of them.
std::size_t LineEndPos(std::string_view S);

// The lines of Text: "$", "!" and "?" end a line; a "$" that ends a line is
// dropped, "!" and "?" stay. There is always at least one line, and no upper
// bound, so a long text or one with many markers keeps all of it.
std::vector<std::string> SplitMessage(std::string_view Text);

// Text whose lines end with line breaks (another program's note), with each
// break made the box's own line end: the lines stay lines. Empty lines and
// carriage returns are dropped.
std::string LinesAsMessage(std::string_view Text);

using TTextWidth = std::function<int(const std::string&)>;

// Width of the widest line; 0 for no lines.
int MaxTextWidth(const std::vector<std::string>& Lines, const TTextWidth& TextWidth);

constexpr int MsgButtonHeight = 24;
constexpr int MsgTextLeft = 56;
constexpr int MsgMinHeight = 94;

// Client-area geometry of the box.
struct TMsgLayout {
    int Width = 0;
    int Height = 0;
    int BoxWidth = 0;
    int BoxHeight = 0;
    int ButtonTop = 0;
    // Left edge of each shown button, in placing order.
    std::vector<int> ButtonLefts;
    bool operator==(const TMsgLayout&) const = default;
};

// WidestLine: width of the widest line in pixels; LineHeight: text height of
// one line; ShownButtons: how many buttons are shown (0 keeps the text width).
TMsgLayout MsgLayout(int WidestLine, int LineCount, int LineHeight, int ShownButtons,
                     int ButtonWidth = 120, int ButtonGap = 8, int TextMargin = 20);
