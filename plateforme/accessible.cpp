// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {
// Gives a widget a role and a name for screen readers: the role is left on the widget as a dynamic
// property, and a factory reads it when the toolkit asks for the accessible interface. A widget
// without the property gets null from it.
const char* const k_role = "kimbalo-role";

class ControleAccessible : public QAccessibleWidget
{
public:
    ControleAccessible(QWidget* w, QAccessible::Role r) : QAccessibleWidget(w, r) {}
    QStringList actionNames() const override
    {
        QStringList l = QAccessibleWidget::actionNames();
        if (role() == QAccessible::Button) l.prepend(pressAction());
        return l;
    }
    void doAction(const QString& action) override
    {
        // Called by name, so the widget needs an invokable "clic" without arguments; otherwise the
        // press does nothing.
        if (action == pressAction() && role() == QAccessible::Button) QMetaObject::invokeMethod(widget(), "clic");
        else QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* fabrique(const QString&, QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    const QVariant r = w->property(k_role);
    return r.isValid() ? new ControleAccessible(w, QAccessible::Role(r.toInt())) : nullptr;
}
}

void rendreAccessible(QWidget* controle, QAccessible::Role role, const QString& nom)
{
    static const bool installee = [] {
        QAccessible::installFactory(fabrique);
        return true;
    }();
    (void)installee;
    // Set before the name, whose change can already make the toolkit ask for the interface and
    // keep it.
    controle->setProperty(k_role, int(role));
    controle->setAccessibleName(nom);
}
