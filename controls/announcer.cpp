#include "controls/announcer.h"

#include "controls/windowrole.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace {

// What a reader has said of a newly active window and its focus comes
// first; a notification read at once would cut it off.
constexpr int AfterActivation = 1000;

QWidget* AnnouncerOf(QWidget* Widget) {
    QWidget* Window = Widget->window();
    auto* A = Window->findChild<QWidget*>(QStringLiteral("Announcer"), Qt::FindDirectChildrenOnly);
    if (A == nullptr) {
        A = new QWidget(Window);
        A->setObjectName(QStringLiteral("Announcer"));
        // No size: it draws nothing and takes no click.
        A->setGeometry(0, 0, 0, 0);
        A->setAttribute(Qt::WA_TransparentForMouseEvents);
        A->setFocusPolicy(Qt::NoFocus);
        ReadAs(A, QAccessible::Notification);
        A->hide();
    }
    return A;
}

// A window's one text waiting to be told: said a moment after the window
// is next activated, or after a longer wait if it never is (a reader hears
// a notification wherever the focus is). A newer text replaces it.
class TPending : public QObject {
public:
    explicit TPending(QWidget* Window) : QObject(Window), FWindow(Window) {
        setObjectName(QStringLiteral("PendingAnnouncement"));
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            if (FWindow->isVisible())
                Announce(FWindow, FText);
        });
        Window->installEventFilter(this);
    }

    void Set(const QString& Text) {
        FText = Text;
        FTimer.start(FWindow->isActiveWindow() ? AfterActivation : LongestWait);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::WindowActivate && FTimer.isActive())
            FTimer.start(AfterActivation);
        return false;
    }

private:
    static constexpr int LongestWait = 3000;
    QWidget* FWindow;
    QString FText;
    QTimer FTimer;
};

// Latin letters that a Russian voice would spell in English, and the
// Cyrillic letters they stand for.
QChar CyrillicTwin(QChar C) {
    static const QString Latin = QStringLiteral("acepoxyABCEHKMOPTX");
    static const QString Cyrillic = QStringLiteral("асерохуАВСЕНКМОРТХ");
    const qsizetype I = Latin.indexOf(C);
    return I < 0 ? C : Cyrillic[I];
}

bool IsCyrillic(QChar C) {
    return C.script() == QChar::Script_Cyrillic;
}

} // namespace

void Announce(QWidget* Window, const QString& Text) {
    QWidget* A = AnnouncerOf(Window);
    A->hide();
    A->setAccessibleName(SpokenRussian(Text));
    A->show();
}

void AnnounceWhenActive(QWidget* Window, const QString& Text) {
    QWidget* W = Window->window();
    auto* P =
        W->findChild<TPending*>(QStringLiteral("PendingAnnouncement"), Qt::FindDirectChildrenOnly);
    if (P == nullptr)
        P = new TPending(W);
    P->Set(Text);
}

QString SpokenRussian(const QString& Text) {
    // Words are runs of letters; a word with a Cyrillic letter is Russian,
    // and so is a one-letter word between two Russian ones.
    struct TWord {
        qsizetype Start, Length;
        bool Russian;
    };
    std::vector<TWord> Words;
    for (qsizetype I = 0; I < Text.size();) {
        if (!Text[I].isLetter()) {
            ++I;
            continue;
        }
        TWord W{I, 0, false};
        while (I < Text.size() && Text[I].isLetter()) {
            W.Russian = W.Russian || IsCyrillic(Text[I]);
            ++I;
        }
        W.Length = I - W.Start;
        Words.push_back(W);
    }
    QString Out = Text;
    for (std::size_t K = 0; K < Words.size(); ++K) {
        const TWord& W = Words[K];
        const bool Between = W.Length == 1 && K > 0 && K + 1 < Words.size() &&
                             Words[K - 1].Russian && Words[K + 1].Russian;
        if (!W.Russian && !Between)
            continue;
        for (qsizetype I = W.Start; I < W.Start + W.Length; ++I)
            Out[I] = CyrillicTwin(Out[I]);
    }
    return Out;
}

QString RecordCount(int Count) {
    const int Tens = Count % 100, Ones = Count % 10;
    const char* Word = "записей";
    if (Ones == 1 && Tens != 11)
        Word = "запись";
    else if (Ones >= 2 && Ones <= 4 && (Tens < 12 || Tens > 14))
        Word = "записи";
    return QString::number(Count) + ' ' + QString::fromUtf8(Word);
}
