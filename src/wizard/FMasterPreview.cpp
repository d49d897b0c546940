// The preview: its container, which moves to the active page, its size for the current layout,
// its painting with the side labels and the guides of the back, and the brand mark in its
// corner.

#include "FMaster.h"

#include "drawing/uDefaultView.h"
#include "drawing/uScaler.h"
#include "model/uDocument.h"
#include "windows/uMMWindow.h"
#include "windows/FHelpWindow.h"
#include "wizard/pages/FOwnDataPage.h"
#include "wizard/uWizardControls.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

using WizardDesign::PanelWidth;

#include <cmath>
#include <map>

QImage TMaster::BrandMark(qreal ratio)
{
    // Drawn in code at the device pixels of the screen: the paths and the name are laid out in
    // the mark's 59 x 39 logical pixels and rasterised at the ratio, never enlarged afterwards.
    static std::map<qreal, QImage> marks;
    if (!(ratio >= 1.0 && ratio <= 8.0))
        ratio = 1.0;
    const auto cached = marks.find(ratio);
    if (cached != marks.end())
        return cached->second;
    QImage image(int(std::ceil(59 * ratio - 1e-6)), int(std::ceil(39 * ratio - 1e-6)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A small card with a folded corner, in the brand's dark teal, and the name on it.
        QPainterPath card;
        card.moveTo(1.5, 4.5);
        card.lineTo(47.5, 4.5);
        card.lineTo(57.5, 14.5);
        card.lineTo(57.5, 37.5);
        card.lineTo(1.5, 37.5);
        card.closeSubpath();
        QLinearGradient fill(0, 4, 0, 38);
        fill.setColorAt(0, QColor(28, 96, 104));
        fill.setColorAt(1, QColor(16, 64, 72));
        p.setPen(QPen(QColor(12, 48, 54), 1));
        p.setBrush(fill);
        p.drawPath(card);
        QPainterPath corner;
        corner.moveTo(47.5, 4.5);
        corner.lineTo(47.5, 14.5);
        corner.lineTo(57.5, 14.5);
        corner.closeSubpath();
        p.setBrush(QColor(120, 178, 170));
        p.drawPath(corner);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(15);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(2, 12, 55, 20), Qt::AlignCenter, QStringLiteral("Velto"));
        p.setPen(QPen(QColor(236, 178, 64), 2));
        p.drawLine(QPointF(13, 31.5), QPointF(46, 31.5));
    }
    marks.emplace(ratio, image);
    return image;
}

void TMaster::CreatePreviewContainer()
{
    panContainerVorschau = new QWidget(FOwnData);
    panContainerVorschau->setObjectName(QStringLiteral("panContainerVorschau"));
    panContainerVorschau->installEventFilter(this);
    panVorschau = new QFrame(panContainerVorschau);
    panVorschau->setObjectName(QStringLiteral("panVorschau"));
    panVorschau->setFrameShape(QFrame::Box);
    panVorschau->setFrameShadow(QFrame::Plain);
    panVorschau->setLineWidth(1);
    SetBackgroundColor(panVorschau, PreviewBackground);
    panVorschau->installEventFilter(this);
    imgVelto = new QLabel(panVorschau);
    imgVelto->setObjectName(QStringLiteral("imgVelto"));
    imgVelto->setPixmap(QPixmap::fromImage(BrandMark()));
    imgVelto->setGeometry(1, 1, 59, 39);
}

// The one preview moves onto the active page, right of its panel.
void TMaster::MovePreviewContainer()
{
    auto *page = static_cast<TWizardPage *>(pcMain->currentWidget());
    if (!page || panContainerVorschau->parentWidget() == page)
        return;
    panContainerVorschau->move(2000, 0);
    panContainerVorschau->setParent(page);
    page->PlacePanel();
    PlacePreviewContainer();
    panContainerVorschau->show();
}

void TMaster::PlacePreviewContainer()
{
    const QWidget *page = panContainerVorschau->parentWidget();
    panContainerVorschau->setGeometry(PanelWidth, 0, std::max(0, page->width() - PanelWidth),
                                      page->height());
}

void TMaster::SizePreview()
{
    if (!MMWin || !FDoc)
        return;
    const TFloatPoint world = PreviewWorldSize(*FDoc);
    MMWin->viewport()->setUpdatesEnabled(false);
    MMWin->SetWorldWidth(world.X);
    MMWin->SetWorldHeight(world.Y);
    MMWin->SetTemplateWidth(world.X);
    MMWin->SetTemplateHeight(world.Y);
    MMWin->FitTemplate();
    MMWin->viewport()->setUpdatesEnabled(true);
    MMWin->viewport()->update();
}

// The brand mark, the front, and for two-sided cards the back with its labels and guides: the
// same picture the command line's preview export draws.
void TMaster::PaintPreview()
{
    if (!FDoc || !FView || !MMWin)
        return;
    const QImage mark = BrandMark(MMWin->Ratio());
    PaintCardPreview(MMWin->ScaleCanvas(), *FDoc, *FView, &mark, MMWin->ClientWidth());
}

// What the assistant must leave uncovered, in screen coordinates: the menus, the tabs, the
// active page's controls, the buttons below the pages and the card drawn in the preview.
QList<QRect> TMaster::AssistantKeepClear() const
{
    const auto onScreen = [](const QWidget *w, const QRect &r) {
        return QRect(w->mapToGlobal(r.topLeft()), r.size());
    };
    QList<QRect> kept;
    for (const QWidget *w : std::initializer_list<const QWidget *>{
             menuBar(), pcMain->tabBar(), BtnZurueck, BtnWeiter,
             static_cast<TWizardPage *>(pcMain->currentWidget())->Panel()})
        kept << onScreen(w, w->rect());
    if (MMWin && FDoc) {
        const TFloatPoint world = PreviewWorldSize(*FDoc);
        const TDeviceRect d = MMWin->ScaleCanvas().MMRectToDevice(0, 0, world.X, world.Y);
        // The canvas counts device pixels; the card covers every logical pixel it touches.
        const qreal ratio = MMWin->Ratio();
        const QRect card =
            QRect(QPoint(int(std::floor(d.Left / ratio)), int(std::floor(d.Top / ratio))),
                  QPoint(int(std::ceil(d.Right / ratio)), int(std::ceil(d.Bottom / ratio)))) &
            MMWin->viewport()->rect();
        if (!card.isEmpty())
            kept << onScreen(MMWin->viewport(), card);
    }
    return kept;
}

void TMaster::ShowAssistant()
{
    FHelpWindow->ShowNear(this, AssistantKeepClear());
}
