/*
 * Grows a word-wrapped label inside a given room so its text is not cut.
 */
#include "controls/fittext.h"

#include <QLabel>
#include <algorithm>

void FitLabel(QLabel* Label, const QRect& Room) {
    Label->ensurePolished(); // the font it will be drawn with
    QRect G = Label->geometry();
    // heightForWidth gives the height that the wrapped text needs at that width.
    if (Label->heightForWidth(G.width()) <= G.height())
        return;
    G.setLeft(Room.left());
    G.setRight(Room.right());
    const int Need = std::min(Label->heightForWidth(G.width()), Room.height());
    if (Need > G.height()) {
        // This keeps the grown label inside Room: with Room 0..99, Need 40 and top 80, the top
        // moves to 60.
        const int Top = std::clamp(G.top(), Room.top(), Room.bottom() + 1 - Need);
        G = QRect(G.left(), Top, G.width(), Need);
    }
    Label->setGeometry(G);
}
