#pragma once

#include "windows/uLocalizerForm.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;

// Where the assistant goes: beside the main window where the work area has room for it (right,
// else left, its foot level with the main window's), otherwise inside the work area where it
// covers none of keepClear (the main window's controls and the card of its preview), as near
// the main window's lower right corner as that allows. Where no such place exists it sits in
// the main window's lower right corner, within the work area. All rects are in screen
// coordinates; mainWindow and assistant are outer (frame) geometries.
QPoint AssistantPlacement(const QRect &workArea, const QRect &mainWindow, const QSize &assistant,
                          const QList<QRect> &keepClear = {});

// The assistant: a small tool window floating beside the main window with one hint picture
// for the wizard page in use (the pictures carry their text, one set per language), the advert
// after a print run, and a check box lying over the picture's "don't show again" box.
class THelpWindow : public TLocalizerForm
{
    Q_OBJECT

public:
    // The advert page: not a hint picture but the advert, which opens a web page when clicked.
    static constexpr quint8 AdvertPage = 6;
    // The after-printing picture has no box to tick.
    static constexpr quint8 NoCheckBoxPage = 4;

    // Where the pictures come from: by default the built-in JPEG resources; tests put their
    // own sets in. Returns a null image when the picture does not exist.
    using TPictureLoader = std::function<QImage(const QString &type, int id)>;

    explicit THelpWindow(QWidget *owner);
    ~THelpWindow() override;

    bool DontShowAgain() const;
    // Sets the check box and stores the value at once.
    void SetDontShowAgain(bool value);
    // Stores the check box now, as the window does when it is destroyed; a store that refuses
    // it raises the error. The main window calls it when it closes, to report such a store;
    // the window then stores nothing more when it is destroyed.
    void StoreDontShowAgain();

    // Shows the picture of a page (0 to 5 hints, 6 the advert); a missing picture leaves the
    // one shown before, and a missing welcome picture falls back to page 1.
    void ShowPage(quint8 page);
    quint8 CurrentPage() const { return FCurrentPage; }
    void ShowAdvert();
    // Places the window by AssistantPlacement (keepClear: what of the main window it must not
    // cover, in screen coordinates) and shows it without taking the focus, unless it is
    // visible already.
    void ShowNear(QWidget *mainWindow, const QList<QRect> &keepClear = {});

    // The resource type of the hint pictures in the language in force ("JPEGDEU").
    static QString PictureType();

    // Replaces the picture source; an empty function restores the built-in resources.
    // Returns the previous one.
    static TPictureLoader SetPictureLoader(TPictureLoader loader);

    void TextsApplied() override;

    QLabel *Image1 = nullptr;
    QCheckBox *chDontShowAgain = nullptr;

public slots:
    void Image1Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void SetPicture(const QImage &picture);

    quint8 FCurrentPage = 0;
    bool FStoredAtClose = false;
    // The device pixel ratio the shown picture was chosen for.
    qreal FPictureRatio = 1.0;
    // The window that had the focus when ShowNear showed the assistant: a window system that
    // activates every shown window anyway gets it back.
    QPointer<QWidget> FKeepActive;
};
