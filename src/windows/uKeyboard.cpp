/*
 * Installs one application-wide event filter that turns Enter and keypad Enter on a focused plain
 * push button into an animated click. The filter is a child of the application object, and the
 * static QPointer lets later calls see that it already exists.
 */
#include "uKeyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

class TEnterOnButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || button->autoDefault() || button->isDefault())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A held key presses once: a repeat must not start a second print run.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->animateClick();
        // The key is swallowed even when it repeats or the button is disabled, so Enter never
        // reaches the window behind the button.
        return true;
    }
};

} // namespace

void EnableEnterOnButtons()
{
    static QPointer<QObject> filter;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || filter)
        return;
    filter = new TEnterOnButtons(app);
    app->installEventFilter(filter);
}
