/*
 * A fixed-size window shows a read-only note with lowered bevel lines above and below it, and an
 * "Ok" button. The window's own font and colours apply to everything but the note, which has its
 * own font and black text on the window's colour. "Ok" ends the program when none of the old
 * copies exists. Otherwise it runs DataChoiceWindow modally, and that dialog ends the program
 * itself. DataChoiceWindow must be set by whoever creates this window; while it is null, "Ok" with
 * old copies present does nothing.
 */
#include "setupnote/notewindow.h"

#include "controls/announcer.h"
#include "controls/canvas.h"
#include "controls/colors.h"
#include "controls/gradientbutton.h"
#include "controls/windowrole.h"
#include "platform/windowservices.h"
#include "setupnote/datachoicewindow.h"

#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr TColor FormColor = 0xB6D3D2;
constexpr TColor FormFontColor = 0x7C9C89;

// A lowered bevel line along the top or the bottom edge; it lies under the
// other controls and takes no input.
class TBevel : public QWidget {
public:
    // Picks which edge of the widget the two-pixel line runs along.
    enum TShape { bsTopLine, bsBottomLine };

    TBevel(QWidget* Parent, TShape Shape) : QWidget(Parent), FShape(Shape) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Two one-pixel rows, dark over light, give the lowered look. The top shape paints rows 0–1
    // and the bottom shape rows height-2 and height-1. With the geometries set below, the top line
    // lands at y 21–22, just above the note starting at 24, and the bottom line at 305–306, just
    // below the note ending at 303.
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        const int Y = FShape == bsTopLine ? 0 : height() - 2;
        P.fillRect(0, Y, width(), 1, palette().color(QPalette::Dark));
        P.fillRect(0, Y + 1, width(), 1, palette().color(QPalette::Light));
    }

private:
    TShape FShape;
};

} // namespace

// The list is built once on the first call and shared by both callers. The spaces inside the lines
// pad them for display in the box; the announcement below collapses them.
const QStringList& NoteLines() {
    static const QStringList Lines = {
        "Прочтите, пожалуйста, следующую информацию.",
        "Особенности установки.",
        "При инсталляции программы создается ярлык в      директории ",
        "АВТОЗАГРУЗКА, что приводит к запуску нашей программы при",
        "каждом включении компьютера.",
        "После  запуска  программа  загружает из файлов базы данных ",
        "даты  дней   рождения  и  списка  дел  и  проверяет  интервал ",
        "между   текущей  датой   и   датой  события.  Если   интервал ",
        "меньше или равен   заданному  (см.  \"Настройка программы\"),   ",
        "происходит   вывод   на   экран   информации   о   событии,  и ",
        "программа  остается в   активном  состоянии.  Если   ни   одно   ",
        "из событий не укладывается в указанный интервал, программа ",
        "завершает работу.",
        "",
        "При работе с программой надо учитывать один момент.",
        "Поскольку   в   случае   отсутствия   какого-либо   события   в ",
        "интервале контроля практически невозможно иметь программу",
        "в     активном    состоянии    и,   следовательно,   невозможно ",
        "производить    изменение     и     дополнение     баз     данных, ",
        "предусмотрена возможность   запуска   программы   в режиме ",
        "редактирования,   для    чего    нужно   запустить   программу ",
        "Edit_Tempra.exe,  ярлыки которой устанавливаются на рабочий",
        "стол и в папку \"Пуск\".",
        "В    этом    случае    программа   будет   находиться в режиме",
        "редактирования   и   не   будет   завершать   работу даже при ",
        "отсутствии события в интервале контроля.",
    };
    return Lines;
}

// The window is a top-level Qt::Window with a fixed size and only title, system menu and close
// hints, so it cannot be resized or maximised.
TNoteWindow::TNoteWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("NoteWindow");
    ReadAsWindow(this);
    setWindowTitle("Предварительная информация");
    setFixedSize(547, 363);
    SetFormColor(this, FormColor);
    QPalette Pal = palette();
    Pal.setColor(QPalette::WindowText, ToQColor(FormFontColor));
    setPalette(Pal);
    // The font of the windows' own texts: Tahoma, 11 pixels.
    setFont(TFont().ToQFont());
    move(310, 280);
    // The centring needs the fixed size above, so it comes after it.
    CentreOnDesktop(this);

    // Created before the note, so the note lies over them.
    NoteBottomLine = new TBevel(this, TBevel::bsBottomLine);
    NoteBottomLine->setObjectName("NoteBottomLine");
    NoteBottomLine->setGeometry(32, 257, 490, 50);
    NoteTopLine = new TBevel(this, TBevel::bsTopLine);
    NoteTopLine->setObjectName("NoteTopLine");
    NoteTopLine->setGeometry(32, 21, 488, 50);

    NoteText = new QPlainTextEdit(this);
    NoteText->setObjectName("NoteText");
    NoteText->setAccessibleName(windowTitle());
    NoteText->setGeometry(32, 24, 488, 280);
    NoteText->setFrameShape(QFrame::NoFrame);
    NoteText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoteText->setFont(TFont{"Tahoma", -15, clBlack, 0}.ToQFont());
    // One note line becomes one paragraph. The 26 lines join with '\n', so the empty line in the
    // list becomes a blank paragraph.
    NoteText->setPlainText(NoteLines().join('\n'));
    // A note to read, not to edit: a caret for reading by keys, and Tab
    // goes on to the button.
    NoteText->setReadOnly(true);
    NoteText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Without this, Tab inside the read-only editor would still be taken as text input rather than
    // moving focus.
    NoteText->setTabChangesFocus(true);
    // The note lies on the window without a visible box.
    QPalette NotePal = NoteText->palette();
    // The Base role is the editor's background. Copying the window's colour into it keeps the note
    // on the form colour set above.
    NotePal.setColor(QPalette::Base, palette().color(QPalette::Window));
    NotePal.setColor(QPalette::Text, ToQColor(clBlack));
    NoteText->setPalette(NotePal);

    OkButton = new TGradientButton(this);
    OkButton->setObjectName("OkButton");
    OkButton->SetText("Ok");
    OkButton->setGeometry(224, 325, 104, 24);
    // The same bevel width in every mode keeps the button's edge from changing as the mouse
    // enters, leaves or presses it.
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        OkButton->Param(M).SetBevelWidth(3);
    connect(OkButton, &TGradientButton::clicked, this, &TNoteWindow::Ok);

    // Tab goes from "Ok" to the note. From the note, setTabChangesFocus sends it on again.
    setTabOrder(OkButton, NoteText);
    OkButton->setFocus();
    // What a sighted user reads first, a reader hears once the window is up.
    AnnounceWhenActive(this,
                       windowTitle() + QStringLiteral(". ") + NoteLines().join(' ').simplified());
}

// OldCopiesPresent looks only at the four data copies. A lone reminders copy does not count, so it
// alone never brings up the question.
void TNoteWindow::Ok() {
    if (!OldCopiesPresent()) {
        EndProgram();
        return;
    }
    if (DataChoiceWindow != nullptr)
        ExecModal(DataChoiceWindow);
}
