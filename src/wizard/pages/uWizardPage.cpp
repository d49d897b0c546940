#include "wizard/pages/uWizardPage.h"

#include "windows/uLocalizerForm.h"
#include "wizard/uWizardControls.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>

using WizardDesign::DesignPageHeight;
using WizardDesign::PanelWidth;

namespace {
// The advert's design place at the foot of the panel.
const QRect AdvertDesignRect(8, 385, 333, 198);
constexpr int AdvertGap = 8;
} // namespace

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
    FAdvert = NewLabel(FPanel, name, QString(), AdvertDesignRect);
    FAdvert->setCursor(Qt::PointingHandCursor);
    FAdvert->setScaledContents(true);
    FAdvert->hide();
    FAdvert->installEventFilter(this);
    return FAdvert;
}

void TWizardPage::PlacePanel()
{
    FPanel->setGeometry(0, 0, PanelWidth, height());
    PlaceAdvert();
}

void TWizardPage::PlaceAdvertBelow(const QWidget *last)
{
    FAdvertBelow = last;
    PlaceAdvert();
}

void TWizardPage::PlaceAdvert()
{
    if (!FAdvert)
        return;
    const QRect design = AdvertDesignRect;
    int top = design.top();
    if (FAdvertBelow && FAdvertBelow->isVisibleTo(FPanel))
        top = std::max(top, FAdvertBelow->geometry().bottom() + 1 + AdvertGap);
    // The design leaves as much room under the advert as the panel's height allows. A panel lower
    // than the design's (a small screen, a large scale) leaves the advert what room there is;
    // where not even half of it fits, the advert takes none rather than show a cut-off crumb.
    const int foot = FPanel->height() - (DesignPageHeight - design.bottom() - 1);
    int height = std::clamp(foot - top, 0, design.height());
    if (height < design.height() / 2)
        height = 0;
    // An advert that takes no room stays inside the panel all the same.
    if (height == 0)
        top = std::min(top, FPanel->height());
    FAdvert->setGeometry(design.left(), top, design.width() * height / design.height(), height);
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
