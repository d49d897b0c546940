/*
 * Makes the wizard's controls in one call each. Each maker creates the widget under its parent,
 * whose Qt object tree then owns it, and sets its objectName and geometry through Named. NewMemo
 * adds wrapping and focus settings, and the shortcut overload of NewAction builds on the plain
 * one.
 */
#include "wizard/uWizardControls.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {
template <class T> T *Named(T *control, const char *name, QRect bounds)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    return control;
}
} // namespace

QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &title, QRect bounds)
{
    return Named(new QGroupBox(title, parent), name, bounds);
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QRect bounds)
{
    return Named(new QLabel(text, parent), name, bounds);
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &text, QRect bounds)
{
    return Named(new QPushButton(text, parent), name, bounds);
}

QPlainTextEdit *NewMemo(QWidget *parent, const char *name, QRect bounds)
{
    auto *memo = Named(new QPlainTextEdit(parent), name, bounds);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks lines at word boundaries, and inside a word only when the word is longer than a line.
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setTabChangesFocus(true);
    memo->document()->setDocumentMargin(2);
    return memo;
}

QAction *NewAction(QObject *parent, const char *name, const QString &text,
                   const QKeySequence &shortcut)
{
    QAction *action = NewAction(parent, name, text);
    action->setShortcut(shortcut);
    return action;
}

QAction *NewAction(QObject *parent, const char *name, const QString &text)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void SetBackgroundColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill the Window colour is not painted behind a child widget, so the palette
    // change would not show.
    widget->setAutoFillBackground(true);
}
