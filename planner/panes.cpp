#include "planner/panes.h"

#include "controls/focusframe.h"
#include "planner/maincolor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// How a pane draws its rows: the heading's look, where each cell of a row
// stands, and where the pictures go. A new column is one more X here.
struct TPaneLayout {
    int PictureHeight;
    TColor HeadingColor;
    int32_t HeadingSize;
    std::vector<int> CellX; // cell i of a row is drawn at CellX[i]
    int NameWrap;           // a wider name is broken in two lines; 0: never
    int GlyphX;             // a birthday's picture; the second of "Heart+" 30 further
    int RepeatX;            // a repeating task's mark
};

const TPaneLayout& Layout(TPaneKind Kind) {
    static const TPaneLayout Birthdays{400, clGreen, 18, {2, 345, 465}, 0, 280, 0};
    static const TPaneLayout Tasks{1000, clGreen, 14, {2, 350, 420, 500}, 330, 0, 403};
    return Kind == TPaneKind::Birthdays ? Birthdays : Tasks;
}

const QString LineSample = QStringLiteral("Д");

void SetFont(TCanvas& C, const TCell& Cell) {
    C.Font.Color = Cell.Color;
    C.Font.SetSize(Cell.Size);
}

// A row's texts as a reader hears them: as drawn, left to right, without
// the padding the formats put around them, and the pictures as words where
// they stand: a birthday's after the name, the repeat mark after the days.
QStringList RowTexts(TPaneKind Kind, const TRow& Row) {
    QStringList Out;
    for (std::size_t I = 0; I < Row.Cells.size(); ++I) {
        if (const QString T = QString::fromStdString(Row.Cells[I].Text).trimmed(); !T.isEmpty())
            Out.append(T);
        if (Kind == TPaneKind::Birthdays && I == BirthdayName) {
            if (Row.Glyph == "Heart")
                Out.append(QStringLiteral("сердце"));
            else if (Row.Glyph == "Cookie")
                Out.append(QStringLiteral("печенье"));
            else if (Row.Glyph == "Heart+")
                Out.append(QStringLiteral("сердце и печенье"));
        }
        if (Kind == TPaneKind::Tasks && I == TaskRest && Row.Repeats)
            Out.append(QStringLiteral("повтор"));
    }
    return Out;
}

} // namespace

int PanePictureHeight(TPaneKind Kind) {
    return Layout(Kind).PictureHeight;
}

int32_t PaneBirthdaySize() {
    TCanvas C;
    C.Font.SetSize(9);
    return C.TextWidth(QStringLiteral("Образец ширины для шрифта")) > 320 ? 12 : BirthdayRowSize;
}

TPaneView::TPaneView(QWidget* Parent, TPaneKind Kind, QScrollBar* Bar,
                     const TPanePictures& Pictures)
    : QWidget(Parent), FKind(Kind), FBar(Bar), FPictures(Pictures) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A list for the keyboard; a click keeps doing nothing.
    setFocusPolicy(Qt::TabFocus);
    // Over the picture while focused only, so the unfocused look stays.
    ShowFocusFrame(this, this, [this] {
        const QRect Row = RowRect(FCurrent);
        return Row.isEmpty() ? rect() : Row;
    });
    InstallPaneAccessible();
    TCanvas C;
    C.Font.SetSize(9);
    FLineHeight = std::max(1, C.TextHeight(LineSample));
}

void TPaneView::ShowRows(const std::string& Heading, const std::vector<TRow>& Rows) {
    const TPaneLayout& L = Layout(FKind);
    TCanvas C;
    const auto Height = [&C](int32_t Size) {
        C.Font.SetSize(Size);
        return C.TextHeight(LineSample);
    };
    const auto Width = [&C](const std::string& S) {
        return C.TextWidth(QString::fromStdString(S));
    };
    FHeading = Heading;
    FHeadingBottom = 5 + Height(L.HeadingSize) + 5;
    int32_t LastSize = L.HeadingSize;
    FRows.clear();
    FPlaces.clear();
    TPaneTexts Texts{QString::fromStdString(Heading).trimmed(), {}};
    // Rows that start below the picture's end are never seen: they are not
    // laid out, drawn or read.
    int Y = FHeadingBottom;
    for (const TRow& Row : Rows) {
        if (Y >= L.PictureHeight)
            break;
        if (Row.Cells.empty() || Row.Name().empty())
            continue;
        TPlace P;
        P.Top = Y;
        const TCell& Name = Row.Cells.front();
        if (L.NameWrap > 0) {
            C.Font.SetSize(Name.Size);
            // A name without any space stays on one line; the picture cuts it.
            P.Break = TaskNameBreak(Name.Text, L.NameWrap, Width);
            if (P.Break > 0)
                Y += Height(Name.Size);
        }
        P.LastLine = Y;
        int32_t Size = 0;
        for (std::size_t I = 0; I < Row.Cells.size() && I < L.CellX.size(); ++I)
            Size = std::max(Size, Row.Cells[I].Size);
        Y += Height(Size);
        P.Bottom = Y;
        LastSize = Size;
        FRows.push_back(Row);
        FPlaces.push_back(P);
        // A name on two lines is still one text.
        Texts.Rows.push_back(TPaneRow{RowTexts(FKind, Row), Row.Repeats, P.Top, P.Bottom});
    }
    FLineHeight = std::max(1, Height(LastSize));
    ++FGeneration;
    std::swap(FTexts, Texts);
    if (FCurrent >= static_cast<int>(FTexts.Rows.size()))
        FCurrent = static_cast<int>(FTexts.Rows.size()) - 1;
    AnnouncePaneChange(this, Texts, FTexts);
    update();
}

void TPaneView::SetCurrentRow(int Index) {
    const int Count = static_cast<int>(FTexts.Rows.size());
    if (Count == 0)
        return;
    Index = std::clamp(Index, 0, Count - 1);
    FCurrent = Index;
    // The row read is the row seen; the first one with the heading above it.
    const TPaneRow& Row = FTexts.Rows[Index];
    if (Index == 0)
        FBar->setValue(0);
    else if (Row.Top < FBar->value())
        FBar->setValue(Row.Top);
    else if (Row.Bottom > FBar->value() + height())
        FBar->setValue(Row.Bottom - height());
    update();
    if (hasFocus())
        AnnounceCurrentRow(this);
}

void TPaneView::keyPressEvent(QKeyEvent* Event) {
    if ((Event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const int Last = static_cast<int>(FTexts.Rows.size()) - 1;
    // As many rows as a view holds, at least one.
    const int Page = std::max(1, height() / std::max(1, FLineHeight) - 1);
    switch (Event->key()) {
    case Qt::Key_Up:
        SetCurrentRow(FCurrent - 1);
        break;
    case Qt::Key_Down:
        SetCurrentRow(FCurrent + 1);
        break;
    case Qt::Key_PageUp:
        SetCurrentRow(FCurrent - Page);
        break;
    case Qt::Key_PageDown:
        SetCurrentRow(FCurrent + Page);
        break;
    case Qt::Key_Home:
        SetCurrentRow(0);
        break;
    case Qt::Key_End:
        SetCurrentRow(Last);
        break;
    default:
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
}

void TPaneView::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    if (FCurrent < 0 && !FTexts.Rows.empty())
        FCurrent = 0;
    // Said after the list itself, and seen.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && FCurrent >= 0)
            SetCurrentRow(FCurrent);
    });
}

QImage TPaneView::DrawPicture(int Top, int Height) const {
    const TPaneLayout& L = Layout(FKind);
    QImage Picture(PaneWidth, Height, QImage::Format_RGB32);
    Picture.fill(ToQColor(MainColor));
    TCanvas C;
    C.Pen = TPen{clTeal, 1, psClear};
    C.Brush = TBrush{MainColor, bsSolid};
    TCanvasPaint Paint(C, &Picture);
    C.Painter()->translate(0, -Top);
    const int Bottom = Top + Height;
    if (Top < FHeadingBottom) {
        SetFont(C, {FHeading, L.HeadingColor, L.HeadingSize});
        C.TextOut(2, 5, QString::fromStdString(FHeading));
    }
    // A row's pictures may reach below it, into the rows after it.
    const int PictureReach =
        std::max({FPictures.Heart.height(), FPictures.Cookie.height(), FPictures.Repeat.height()});
    for (std::size_t K = 0; K < FRows.size(); ++K) {
        const TRow& Row = FRows[K];
        const TPlace& P = FPlaces[K];
        if (P.Top >= Bottom)
            break;
        if (std::max(P.Bottom, P.LastLine + PictureReach) <= Top)
            continue;
        for (std::size_t I = 0; I < Row.Cells.size() && I < L.CellX.size(); ++I) {
            const TCell& Cell = Row.Cells[I];
            SetFont(C, Cell);
            if (I == 0 && P.Break > 0) {
                C.TextOut(L.CellX[I], P.Top, QString::fromStdString(Cell.Text.substr(0, P.Break)));
                C.TextOut(L.CellX[I], P.LastLine,
                          QString::fromStdString(Cell.Text.substr(P.Break)));
            } else {
                // The name's first line, or the row's last for the other cells.
                C.TextOut(L.CellX[I], I == 0 ? P.Top : P.LastLine,
                          QString::fromStdString(Cell.Text));
            }
        }
        const int Y = P.LastLine;
        if (Row.Glyph == "Heart" || Row.Glyph == "Heart+")
            C.Draw(L.GlyphX, Y, FPictures.Heart);
        if (Row.Glyph == "Cookie")
            C.Draw(L.GlyphX, Y, FPictures.Cookie);
        if (Row.Glyph == "Heart+")
            C.Draw(L.GlyphX + 30, Y, FPictures.Cookie);
        if (Row.Repeats && L.RepeatX > 0)
            C.Draw(L.RepeatX, Y, FPictures.Repeat);
    }
    return Picture;
}

QImage TPaneView::WholePicture() const {
    return DrawPicture(0, Layout(FKind).PictureHeight);
}

QRect TPaneView::RowRect(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FTexts.Rows.size()))
        return {};
    const TPaneRow& Row = FTexts.Rows[Index];
    return QRect(0, Row.Top - FBar->value(), width(), Row.Bottom - Row.Top).intersected(rect());
}

void TPaneView::paintEvent(QPaintEvent*) {
    if (FViewGeneration != FGeneration || FViewTop != FBar->value() || FView.height() != height()) {
        FViewGeneration = FGeneration;
        FViewTop = FBar->value();
        FView = DrawPicture(FViewTop, height());
    }
    QPainter P(this);
    P.drawImage(0, 0, FView);
}

std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width) {
    if (Width(Name) <= MaxWidth)
        return 0;
    // The shortest prefix that is too wide, grown a whole character at a time
    // so that no prefix ends inside a Cyrillic letter.
    std::size_t K = 0;
    while (K < Name.size()) {
        ++K;
        while (K < Name.size() && (static_cast<unsigned char>(Name[K]) & 0xC0) == 0x80)
            ++K;
        if (Width(Name.substr(0, K)) > MaxWidth)
            break;
    }
    // Positions count from 1: the space at position P is Name[P - 1].
    const std::size_t Before = Name.rfind(' ', K - 1);
    if (Before != std::string::npos)
        return Before + 1;
    const std::size_t After = Name.find(' ', K);
    if (After != std::string::npos)
        return After + 1;
    return 0;
}
