/*
 * Each TPaneView gets a list interface from a factory that is installed once. Its row items are
 * made on first request, registered with QAccessible and kept by index. Each item reads its row
 * from the view every time it is asked. When the pane's texts change, items past the new row count
 * are deleted. NameChanged and ObjectReorder events then go through Announcer, which a test may
 * swap. A Focus event for the current row always goes to QAccessible::updateAccessibility.
 */
#include "planner/paneaccessible.h"

#include "planner/mainwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace {

// One shown row. It holds its index only and reads the row anew each time,
// so a reader that keeps it sees the pane as it is now.
class TPaneRowAccessible : public QAccessibleInterface {
public:
    TPaneRowAccessible(TPaneView* View, int Index) : FView(View), FIndex(Index) {}

    bool isValid() const override {
        // False once the view is destroyed (the QPointer turns null) or the rows shrank under the
        // index: with 5 rows, index 5 is invalid.
        return !FView.isNull() && FIndex < static_cast<int>(FView->Texts().Rows.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return FView.isNull() ? nullptr : FView->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return FView.isNull() ? nullptr : QAccessible::queryAccessibleInterface(FView.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State S;
        S.readOnly = true;
        S.focusable = true;
        S.selectable = true;
        // Only the current row is selected; it counts as focused only while the view itself has
        // the keyboard.
        if (isValid() && FView->CurrentRow() == FIndex) {
            S.selected = true;
            S.focused = FView->hasFocus();
        }
        if (!isValid() || !FView->isVisible())
            S.invisible = true;
        // Scrolled out of the view, a row is still read.
        if (isValid() && FView->RowRect(FIndex).isEmpty())
            S.offscreen = true;
        return S;
    }
    QRect rect() const override;
    QString text(QAccessible::Text T) const override {
        if (!isValid())
            return {};
        const TPaneTexts& Texts = FView->Texts();
        // Cells are joined with ", ", so the texts {"Ann", "3"} are read as "Ann, 3".
        if (T == QAccessible::Name)
            return Texts.Rows[FIndex].Texts.join(QStringLiteral(", "));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

private:
    QPointer<TPaneView> FView;
    int FIndex;
};

class TPaneAccessible : public QAccessibleWidget {
public:
    explicit TPaneAccessible(TPaneView* View) : QAccessibleWidget(View, QAccessible::List) {}

    // The registered row items stay in QAccessible's registry until deleted by id, so the list
    // deletes every one it made.
    ~TPaneAccessible() override {
        for (const QAccessible::Id Id : FRows)
            QAccessible::deleteAccessibleInterface(Id);
    }

    TPaneView* View() const { return static_cast<TPaneView*>(widget()); }

    int childCount() const override { return static_cast<int>(View()->Texts().Rows.size()); }

    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // Items are made in index order, so FRows[i] always holds row i: asking for child 3 first
        // makes items 0 through 3.
        while (static_cast<int>(FRows.size()) <= Index) {
            auto* Row = new TPaneRowAccessible(View(), static_cast<int>(FRows.size()));
            FRows.push_back(QAccessible::registerAccessibleInterface(Row));
        }
        return QAccessible::accessibleInterface(FRows[Index]);
    }

    int indexOfChild(const QAccessibleInterface* Child) const override {
        for (std::size_t I = 0; I < FRows.size(); ++I)
            if (QAccessible::accessibleInterface(FRows[I]) == Child)
                return static_cast<int>(I) < childCount() ? static_cast<int>(I) : -1;
        return -1;
    }

    QAccessibleInterface* childAt(int X, int Y) const override {
        for (int I = 0; I < childCount(); ++I)
            if (QAccessibleInterface* C = child(I); C->rect().contains(X, Y))
                return C;
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (View()->hasFocus() && View()->CurrentRow() >= 0)
            return child(View()->CurrentRow());
        return nullptr;
    }

    QString text(QAccessible::Text T) const override {
        if (T == QAccessible::Name)
            return View()->Texts().Heading;
        return QAccessibleWidget::text(T);
    }

    // Row interfaces past the new count go, so that no reader keeps a stale one.
    void DropRowsFrom(int Count) {
        while (static_cast<int>(FRows.size()) > Count) {
            QAccessible::deleteAccessibleInterface(FRows.back());
            FRows.pop_back();
        }
    }

private:
    mutable std::vector<QAccessible::Id> FRows;
};

QRect TPaneRowAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect Row = FView->RowRect(FIndex);
    if (Row.isEmpty())
        return {};
    // RowRect is in view coordinates; readers expect screen coordinates.
    return QRect(FView->mapToGlobal(Row.topLeft()), Row.size());
}

// By default change events go straight to Qt, which passes them on only while a reader listens.
TPaneAnnouncer Announcer = QAccessible::updateAccessibility;

QAccessibleInterface* PaneAccessible(const QString& ClassName, QObject* Object) {
    // Returns null for every other class, so Qt falls back to its own interfaces.
    if (ClassName == QLatin1String("TPaneView") && Object->isWidgetType())
        return new TPaneAccessible(static_cast<TPaneView*>(Object));
    return nullptr;
}

} // namespace

void InstallPaneAccessible() {
    // The static runs its lambda once, though every pane's constructor calls this.
    static const bool Installed = [] {
        QAccessible::installFactory(PaneAccessible);
        return true;
    }();
    (void)Installed;
}

void SetPaneAnnouncer(TPaneAnnouncer A) {
    // Null restores the default announcer.
    Announcer = A != nullptr ? A : QAccessible::updateAccessibility;
}

void AnnounceCurrentRow(TPaneView* View) {
    if (!QAccessible::isActive() || View->CurrentRow() < 0)
        return;
    QAccessibleEvent Focused(View, QAccessible::Focus);
    // The row index is sent as the event's child, so the reader asks the list for that item.
    Focused.setChild(View->CurrentRow());
    QAccessible::updateAccessibility(&Focused);
}

void AnnouncePaneChange(TPaneView* View, const TPaneTexts& Before, const TPaneTexts& After) {
    // Equal texts send nothing, so redrawing the same check stays silent.
    if (Before == After)
        return;
    auto* Iface = dynamic_cast<TPaneAccessible*>(QAccessible::queryAccessibleInterface(View));
    // Null when no interface exists for the view yet or it is of another type; then there is no
    // reader state to update.
    if (Iface == nullptr)
        return;
    // Items are dropped before the events, so a reader that queries again finds no item past the
    // count: going from 6 rows to 4 deletes items 4 and 5.
    Iface->DropRowsFrom(static_cast<int>(After.Rows.size()));
    if (Before.Heading != After.Heading) {
        QAccessibleEvent Named(View, QAccessible::NameChanged);
        Announcer(&Named);
    }
    if (Before.Rows != After.Rows) {
        QAccessibleEvent Reordered(View, QAccessible::ObjectReorder);
        Announcer(&Reordered);
    }
}
