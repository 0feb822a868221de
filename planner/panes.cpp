#include "planner/panes.h"

#include "core/check.h"
#include "planner/mainwindow.h"

#include <algorithm>

namespace {

// One text of a pane in its own colour and size.
void PaneText(TCanvas& C, int X, int Y, TColor Color, int32_t Size, const QString& Text) {
    C.Font.Color = Color;
    C.Font.SetSize(Size);
    C.TextOut(X, Y, Text);
}

// The pane's background and heading; returns where its first row goes.
int PaintPaneHeading(TCanvas& C, int Height, TColor Color, int32_t Size,
                     const std::string& Heading) {
    C.Brush.Color = MainColor;
    C.Rectangle(0, 0, 538, Height);
    PaneText(C, 2, 5, Color, Size, QString::fromStdString(Heading));
    return 5 + C.TextHeight(QStringLiteral("Д")) + 5;
}

// A row's texts as a reader hears them: as drawn, without the padding the
// formats put around them.
QStringList RowTexts(std::initializer_list<QString> Texts) {
    QStringList Out;
    for (const QString& T : Texts)
        if (const QString Trimmed = T.trimmed(); !Trimmed.isEmpty())
            Out.append(Trimmed);
    return Out;
}

// Rows drawn below the picture's end are never seen, so they are not read.
void AddRow(TPaneTexts& Texts, int Height, QStringList RowTexts, bool Repeats, int Top,
            int Bottom) {
    if (Top < Height)
        Texts.Rows.push_back(TPaneRow{std::move(RowTexts), Repeats, Top, Bottom});
}

} // namespace

void PaintBirthdayPane(const TCheckResult& Check) {
    if (BirthdayPane == nullptr)
        return;
    TCanvas& C = BirthdayPane->Canvas;
    TCanvasPaint Paint(C, &BirthdayPane->Image);
    int Y =
        PaintPaneHeading(C, 400, BirthdayHeadingColor, BirthdayHeadingSize, Check.BirthdayHeading);
    TPaneTexts Texts{QString::fromStdString(Check.BirthdayHeading).trimmed(), {}};
    for (const TBirthdayRow& Row : Check.BirthdayRows) {
        if (Row.Name.empty())
            continue;
        PaneText(C, 2, Y, Row.FontColorName, Row.FontSizeName, QString::fromStdString(Row.Name));
        PaneText(C, 345, Y, Row.FontColorRest, Row.FontSizeRest, QString::fromStdString(Row.Rest));
        PaneText(C, 465, Y, Row.FontColorAge, Row.FontSizeAge,
                 QStringLiteral("Уже ") + QString::fromStdString(Row.Age));
        if (Row.Glyph == "Heart") {
            C.Draw(280, Y, *HeartPicture);
        } else if (Row.Glyph == "Cookie") {
            C.Draw(280, Y, *CookiePicture);
        } else if (Row.Glyph == "Heart+") {
            C.Draw(280, Y, *HeartPicture);
            C.Draw(310, Y, *CookiePicture);
        }
        const int Top = Y;
        Y += C.TextHeight(QStringLiteral("Д"));
        AddRow(Texts, BirthdayPane->Image.height(),
               RowTexts({QString::fromStdString(Row.Name), QString::fromStdString(Row.Rest),
                         QStringLiteral("Уже ") + QString::fromStdString(Row.Age)}),
               false, Top, Y);
    }
    if (MainWindow != nullptr) {
        MainWindow->BirthdayPaneView->SetTexts(std::move(Texts));
        MainWindow->BirthdayPaneView->update();
    }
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

void PaintTaskPane(const TCheckResult& Check) {
    if (TaskPane == nullptr)
        return;
    TCanvas& C = TaskPane->Canvas;
    TCanvasPaint Paint(C, &TaskPane->Image);
    int Y = PaintPaneHeading(C, 1000, TaskHeadingColor, TaskHeadingSize, Check.TaskHeading);
    TPaneTexts Texts{QString::fromStdString(Check.TaskHeading).trimmed(), {}};
    const auto Width = [&C](const std::string& S) {
        return C.TextWidth(QString::fromStdString(S));
    };
    for (const TTaskRow& Row : Check.TaskRows) {
        if (Row.Name.empty())
            continue;
        const int Top = Y;
        C.Font.Color = Row.FontColorName;
        C.Font.SetSize(Row.FontSizeName);
        // A name without any space stays on one line; the picture cuts it.
        const std::size_t P = TaskNameBreak(Row.Name, 330, Width);
        if (P == 0) {
            C.TextOut(2, Y, QString::fromStdString(Row.Name));
        } else {
            C.TextOut(2, Y, QString::fromStdString(Row.Name.substr(0, P)));
            Y += C.TextHeight(QStringLiteral("Д"));
            C.TextOut(2, Y, QString::fromStdString(Row.Name.substr(P)));
        }
        PaneText(C, 350, Y, Row.FontColorRest, Row.FontSizeRest, QString::fromStdString(Row.Rest));
        PaneText(C, 420, Y, Row.FontColorDate, Row.FontSizeDate, QString::fromStdString(Row.Date));
        PaneText(C, 500, Y, Row.FontColorTime, Row.FontSizeTime, QString::fromStdString(Row.Time));
        if (Row.Rep.Rep)
            C.Draw(403, Y, *RepeatPicture);
        C.Font.SetSize(
            std::max({Row.FontSizeName, Row.FontSizeRest, Row.FontSizeDate, Row.FontSizeTime}));
        Y += C.TextHeight(QStringLiteral("Д"));
        // A name on two lines is still one text.
        AddRow(Texts, TaskPane->Image.height(),
               RowTexts({QString::fromStdString(Row.Name), QString::fromStdString(Row.Rest),
                         QString::fromStdString(Row.Date), QString::fromStdString(Row.Time)}),
               Row.Rep.Rep, Top, Y);
    }
    if (MainWindow != nullptr) {
        MainWindow->TaskPaneView->SetTexts(std::move(Texts));
        MainWindow->TaskPaneView->update();
    }
}
