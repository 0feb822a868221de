#include "controls/windowrole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* RoleProperty = "tempraAccessibleRole";

QAccessibleInterface* RoleAccessible(const QString& ClassName, QObject* Object) {
    // Asked once per class of the object, most derived first: answer the
    // first question only, so a base class never shadows another factory.
    if (!Object->isWidgetType() || ClassName != QLatin1String(Object->metaObject()->className()))
        return nullptr;
    const QVariant Role = Object->property(RoleProperty);
    if (!Role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(Object),
                                 static_cast<QAccessible::Role>(Role.toInt()));
}

} // namespace

void ReadAs(QWidget* Widget, QAccessible::Role Role) {
    static const bool Installed = [] {
        QAccessible::installFactory(RoleAccessible);
        return true;
    }();
    (void)Installed;
    Widget->setProperty(RoleProperty, static_cast<int>(Role));
}

void ReadAsWindow(QWidget* Window) {
    ReadAs(Window, QAccessible::Window);
}
