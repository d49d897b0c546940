#include "FHelpWindow.h"

#include "settings/uHMRegistry.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString SettingsSection = QStringLiteral("Assistent");
const QString DontShowKey = QStringLiteral("DontShowAgain");
} // namespace

THelpWindow::THelpWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Assistent"));
    auto *layout = new QVBoxLayout(this);
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("lblHinweis"));
    FText->setWordWrap(true);
    FText->setMinimumSize(300, 200);
    FDontShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"), this);
    FDontShow->setObjectName(QStringLiteral("chDontShowAgain"));
    FDontShow->setChecked(Settings().ReadBool(SettingsSection, DontShowKey, false));
    layout->addWidget(FText, 1);
    layout->addWidget(FDontShow);
    ShowPage(1);
}

THelpWindow::~THelpWindow()
{
    Settings().WriteBool(SettingsSection, DontShowKey, FDontShow->isChecked());
}

bool THelpWindow::DontShowAgain() const
{
    return FDontShow->isChecked();
}

void THelpWindow::SetDontShowAgain(bool value)
{
    FDontShow->setChecked(value);
    Settings().WriteBool(SettingsSection, DontShowKey, value);
}

void THelpWindow::ShowPage(int page)
{
    FPage = page;
    FText->setText(QString::number(page));
}

void THelpWindow::ShowNear(QWidget *mainWindow)
{
    adjustSize();
    QPoint pos = mainWindow->frameGeometry().topRight() + QPoint(4, 0);
    if (const QScreen *screen = mainWindow->screen()) {
        const QRect area = screen->availableGeometry();
        if (pos.x() + width() > area.right())
            pos.setX(std::max(area.left(), area.right() - width()));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(pos);
    // Shown without taking the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
}
