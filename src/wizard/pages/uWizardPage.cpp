#include "wizard/pages/uWizardPage.h"

#include "windows/uLocalizerForm.h"
#include "wizard/uWizardControls.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

using WizardDesign::DesignPageHeight;
using WizardDesign::PanelWidth;

TWizardPage::TWizardPage(TWizardContext &context, const char *name, const char *panelName)
    : FContext(context), FPanel(new QWidget(this))
{
    setObjectName(QString::fromLatin1(name));
    FPanel->setObjectName(QString::fromLatin1(panelName));
    FPanel->setAutoFillBackground(true);
    FPanel->setGeometry(0, 0, PanelWidth, DesignPageHeight);
}

void TWizardPage::ShowAdvert(const QPixmap &picture, bool show)
{
    if (!FAdvert)
        return;
    FAdvert->setPixmap(picture);
    if (show)
        FAdvert->show();
}

bool TWizardPage::HasAdvertPicture() const
{
    return FAdvert && !FAdvert->pixmap().isNull();
}

QString TWizardPage::GetText(const QString &id) const
{
    return FContext.Form.GetText(id);
}

QString TWizardPage::FormatText(const QString &id, const TFormatArgs &args) const
{
    return FContext.Form.FormatText(id, args);
}

QWidget *TWizardPage::DialogParent() const
{
    return &FContext.Form;
}

QLabel *TWizardPage::AddAdvert(const char *name)
{
    FAdvert = NewLabel(FPanel, name, QString(), QRect(8, 385, 333, 198));
    FAdvert->setCursor(Qt::PointingHandCursor);
    FAdvert->setScaledContents(true);
    FAdvert->hide();
    FAdvert->installEventFilter(this);
    return FAdvert;
}

void TWizardPage::PlacePanel()
{
    FPanel->setGeometry(0, 0, PanelWidth, height());
}

void TWizardPage::resizeEvent(QResizeEvent *event)
{
    PlacePanel();
    QWidget::resizeEvent(event);
}

bool TWizardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FAdvert && event->type() == QEvent::MouseButtonRelease) {
        emit AdvertClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
