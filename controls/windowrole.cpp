#include "controls/windowrole.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* WindowRoleProperty = "tempraReadAsWindow";

QAccessibleInterface* WindowAccessible(const QString& ClassName, QObject* Object) {
    // Asked once per class of the object, most derived first: answer the
    // first question only, so a base class never shadows another factory.
    if (!Object->isWidgetType() || ClassName != QLatin1String(Object->metaObject()->className()) ||
        !Object->property(WindowRoleProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
}

} // namespace

void ReadAsWindow(QWidget* Window) {
    static const bool Installed = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    (void)Installed;
    Window->setProperty(WindowRoleProperty, true);
}
