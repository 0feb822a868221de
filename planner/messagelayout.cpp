/*
 * These are pure helpers behind the message box. SplitMessage cuts a text into lines at the
 * markers LineEndPos finds, and LinesAsMessage turns newline-separated text into that marker form.
 * MaxTextWidth measures the lines through the caller's callback. MsgLayout turns the widest width,
 * line count and button count into the box's geometry.
 */
#include "planner/messagelayout.h"

#include <algorithm>

// Markers are tried in turn, not by position: in A!B$C the $ wins and 4 is returned, though the !
// comes first.
std::size_t LineEndPos(std::string_view S) {
    for (char Marker : {'$', '!', '?'}) {
        std::size_t P = S.find(Marker);
        if (P != std::string_view::npos)
            return P + 1;
    }
    return 0;
}

// Worked example: Ok$Done! gives Ok, then Done! kept whole because its ! ends the text. An empty
// text gives one empty line.
std::vector<std::string> SplitMessage(std::string_view Text) {
    std::vector<std::string> Lines;
    std::string_view S = Text;
    for (;;) {
        std::size_t P = LineEndPos(S);
        if (P == 0 || P == S.size()) {
            if (!S.empty() && S.back() == '$')
                S.remove_suffix(1);
            Lines.emplace_back(S);
            break;
        }
        std::string Line(S.substr(0, P));
        // When $ is the marker it is the line's last byte; a line ended by ! or ? holds no $,
        // since any $ would have been chosen first.
        if (std::size_t Dollar = Line.find('$'); Dollar != std::string::npos)
            Line.erase(Dollar, 1);
        Lines.push_back(std::move(Line));
        S.remove_prefix(P);
    }
    return Lines;
}

std::string LinesAsMessage(std::string_view Text) {
    std::string Out;
    while (!Text.empty()) {
        const std::size_t Cut = Text.find('\n');
        std::string_view Line = Text.substr(0, Cut);
        // With no newline left, the whole remainder is consumed and the loop ends; so a\r\n\r\nb
        // becomes a$b.
        Text.remove_prefix(Cut == std::string_view::npos ? Text.size() : Cut + 1);
        while (!Line.empty() && Line.back() == '\r')
            Line.remove_suffix(1);
        if (Line.empty())
            continue;
        if (!Out.empty())
            Out += '$';
        Out += Line;
    }
    return Out;
}

int MaxTextWidth(const std::vector<std::string>& Lines, const TTextWidth& TextWidth) {
    int Max = 0;
    for (const std::string& Line : Lines)
        Max = std::max(Max, TextWidth(Line));
    return Max;
}

TMsgLayout MsgLayout(int WidestLine, int LineCount, int LineHeight, int ShownButtons,
                     int ButtonWidth, int ButtonGap, int TextMargin) {
    TMsgLayout L;
    L.BoxWidth = WidestLine;
    L.BoxHeight = LineHeight * LineCount;
    L.Width = WidestLine + 60;
    L.Height = std::max(L.BoxHeight + MsgButtonHeight + 30, MsgMinHeight);
    if (ShownButtons >= 1) {
        int B = ShownButtons * ButtonWidth + (ShownButtons - 1) * ButtonGap;
        L.Width = std::max(MsgTextLeft + WidestLine + TextMargin, B + 2 * TextMargin);
        int Left = (L.Width - B) / 2;
        for (int I = 0; I < ShownButtons; ++I)
            L.ButtonLefts.push_back(Left + I * (ButtonWidth + ButtonGap));
    }
    L.ButtonTop = L.Height - 10 - MsgButtonHeight;
    return L;
}
