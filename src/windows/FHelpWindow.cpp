#include "FHelpWindow.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "base/udebug.h"
#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "settings/uHMRegistry.h"
#include "windows/uSaveFormPositionWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
const QString SettingsSection = QStringLiteral("Assistent");
const QString DontShowKey = QStringLiteral("DontShowAgain");
const QString PictureTypePrefix = QStringLiteral("JPEG");
// The picture of page N is resource 100 + N of the language's type.
constexpr int FirstPictureId = 100;

// The size the hint pictures are drawn for; the check box sits over the box they draw at their
// lower right corner.
constexpr QSize ClientSize(300, 200);
constexpr QRect CheckBoxRect(272, 176, 13, 17);

THelpWindow::TPictureLoader &pictureLoader()
{
    static THelpWindow::TPictureLoader loader;
    return loader;
}

QImage loadPicture(const QString &type, int id, qreal ratio)
{
    if (const auto &loader = pictureLoader())
        return loader(type, id);
    return LoadJpegResource(type, id, ratio);
}
} // namespace

QPoint AssistantPlacement(const QRect &workArea, const QRect &mainWindow, const QSize &assistant,
                          const QList<QRect> &keepClear)
{
    const int w = assistant.width();
    const int h = assistant.height();
    // Edges as one-past-the-end coordinates, so a window of the work area's width fits exactly.
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    const int mainRight = mainWindow.x() + mainWindow.width();
    const int mainBottom = mainWindow.y() + mainWindow.height();
    const auto intoWorkArea = [&](int x, int y) {
        return QPoint(std::max(workArea.x(), std::min(x, workRight - w)),
                      std::max(workArea.y(), std::min(y, workBottom - h)));
    };
    const auto clear = [&](const QPoint &at) {
        const QRect placed(at, assistant);
        if (!workArea.contains(placed))
            return false;
        return std::none_of(keepClear.begin(), keepClear.end(),
                            [&placed](const QRect &kept) { return placed.intersects(kept); });
    };

    // Beside the main window, covering nothing of it.
    for (const int x : {mainRight, mainWindow.x() - w}) {
        const QPoint at = intoWorkArea(x, mainBottom - h);
        if (at.x() == x && clear(at) && !QRect(at, assistant).intersects(mainWindow))
            return at;
    }
    // Over the main window: the places that touch an edge of what must stay clear, of the main
    // window or of the work area, nearest to the main window's lower right corner.
    std::vector<int> xs{mainRight - w, workRight - w, mainWindow.x()};
    std::vector<int> ys{mainBottom - h, workBottom - h, mainWindow.y()};
    for (const QRect &kept : keepClear) {
        xs.insert(xs.end(), {kept.x() + kept.width(), kept.x() - w});
        ys.insert(ys.end(), {kept.y() + kept.height(), kept.y() - h});
    }
    const QPoint corner = intoWorkArea(mainRight - w, mainBottom - h);
    std::optional<QPoint> best;
    for (const int x : xs) {
        for (const int y : ys) {
            const QPoint at = intoWorkArea(x, y);
            if (clear(at) && (!best || (at - corner).manhattanLength() <
                                           (*best - corner).manhattanLength()))
                best = at;
        }
    }
    return best.value_or(corner);
}

THelpWindow::THelpWindow(QWidget *owner) : TLocalizerForm(owner, Qt::Tool)
{
    // The object name carries the caption key "HelpWindow.Caption".
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Assistent"));
    // Shown beside the main window, the keyboard focus stays where the user types.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientSize);
    setCentralWidget(client);

    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), ClientSize));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->installEventFilter(this);

    chDontShowAgain = new QCheckBox(client);
    chDontShowAgain->setObjectName(QStringLiteral("chDontShowAgain"));
    chDontShowAgain->setGeometry(CheckBoxRect);
    chDontShowAgain->raise();

    // The German welcome picture until the language's own is shown.
    SetPicture(loadPicture(PictureTypePrefix + QStringLiteral("DEU"), FirstPictureId,
                           devicePixelRatioF()));
    setFixedSize(ClientSize);

    FormCreate();
    FormLoaded();
}

THelpWindow::~THelpWindow()
{
    FormDestroy();
}

void THelpWindow::FormCreate()
{
    chDontShowAgain->setChecked(Settings().ReadBool(SettingsSection, DontShowKey, false));
}

void THelpWindow::FormDestroy()
{
    if (FStoredAtClose)
        return;
    // Runs in the destructor, where nothing may be thrown: a store that refuses the value loses
    // it, and the program ends normally.
    try {
        StoreDontShowAgain();
    } catch (const EZettaroError &error) {
        qWarning("%s", qPrintable(error.Message()));
    }
}

void THelpWindow::StoreDontShowAgain()
{
    FStoredAtClose = true;
    Settings().WriteBool(SettingsSection, DontShowKey, chDontShowAgain->isChecked());
}

bool THelpWindow::DontShowAgain() const
{
    return chDontShowAgain->isChecked();
}

void THelpWindow::SetDontShowAgain(bool value)
{
    chDontShowAgain->setChecked(value);
    Settings().WriteBool(SettingsSection, DontShowKey, value);
}

QString THelpWindow::PictureType()
{
    return (PictureTypePrefix + Localizer().LanguageCode()).toUpper();
}

THelpWindow::TPictureLoader THelpWindow::SetPictureLoader(TPictureLoader loader)
{
    TPictureLoader previous = std::move(pictureLoader());
    pictureLoader() = std::move(loader);
    return previous;
}

void THelpWindow::SetPicture(const QImage &picture)
{
    if (picture.isNull())
        return;
    FPictureRatio = devicePixelRatioF();
    Image1->setPixmap(QPixmap::fromImage(picture));
    // A high-density picture takes the size of the plain one.
    Image1->resize(picture.deviceIndependentSize().toSize());
}

void THelpWindow::ShowPage(quint8 page)
{
    FCurrentPage = page;
    Image1->setCursor(Qt::ArrowCursor);
    if (page == AdvertPage) {
        ShowAdvert();
        return;
    }
    const QString type = PictureType();
    const QImage picture = loadPicture(type, FirstPictureId + page, devicePixelRatioF());
    if (!picture.isNull()) {
        SetPicture(picture);
    } else {
        // Nothing for the user to see: the picture shown before stays.
        Debug().WriteFmt(QStringLiteral("Assistentbild %s %d nicht gefunden"),
                         {type, qlonglong(page)});
        if (page == 0)
            ShowPage(1);
    }
    chDontShowAgain->setVisible(page != NoCheckBoxPage);
}

void THelpWindow::ShowAdvert()
{
    const QImage advert = loadPicture(AdvertPictureType, AssistantAdvertId, devicePixelRatioF());
    if (advert.isNull())
        return;
    SetPicture(advert);
    Image1->setCursor(Qt::PointingHandCursor);
    chDontShowAgain->setVisible(false);
}

void THelpWindow::Image1Click()
{
    if (FCurrentPage != AdvertPage)
        return;
    // OpenDocument ignores an empty address and reports no failure.
    OpenDocument(AdvertAddress(QString()));
}

bool THelpWindow::event(QEvent *event)
{
    const bool result = TLocalizerForm::event(event);
    // Moved to a screen of another ratio: the same page from the pictures for that ratio.
    if (event->type() == QEvent::ScreenChangeInternal && devicePixelRatioF() != FPictureRatio)
        ShowPage(FCurrentPage);
    return result;
}

bool THelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click is a release of the left button over the picture it was pressed on.
        if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint()))
            Image1Click();
    }
    return TLocalizerForm::eventFilter(watched, event);
}

void THelpWindow::ShowNear(QWidget *mainWindow, const QList<QRect> &keepClear)
{
    if (isVisible() || !mainWindow)
        return;
    // Where windows cannot be placed (Wayland) the compositor puts the tool window, which it
    // knows to belong to the main window.
    if (PlatformPlacesWindows()) {
        const QScreen *screen = mainWindow->screen();
        const QRect workArea = screen ? screen->availableGeometry() : mainWindow->frameGeometry();
        // Placed by its outer size. Before its first showing the window system has not framed
        // it yet; the main window's frame stands in for its own (a tool window's is no larger).
        QMargins frame = FrameMargins(*this);
        if (frame.isNull())
            frame = FrameMargins(*mainWindow);
        move(AssistantPlacement(workArea, mainWindow->frameGeometry(), size().grownBy(frame),
                                keepClear));
    }
    FKeepActive = QApplication::activeWindow();
    show();
}

void THelpWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FKeepActive) {
        QWidget *previous = FKeepActive;
        FKeepActive = nullptr;
        if (previous != this)
            previous->activateWindow();
    } else if (event->type() == QEvent::ActivationChange && FKeepActive) {
        FKeepActive = nullptr;
    }
    TLocalizerForm::changeEvent(event);
}

void THelpWindow::TextsApplied()
{
    ShowPage(FCurrentPage);
}
