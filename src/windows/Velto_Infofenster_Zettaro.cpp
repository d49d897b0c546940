/*
 * Builds the about dialog: a picture, a sunken frame holding the programmer's address, an
 * underlined link to the programmer's site, the program version and an OK button, each at a fixed
 * pixel position. The constructor installs the dialog as event filter on the picture and on the
 * link label. eventFilter then turns a press on the picture into ProductNameMouseDown and a
 * completed left click on the link into lblQuillonClick. Both report to the user through the
 * virtual ShowMessage. The static text getters return the same constants the dialog itself shows.
 */
#include "windows/Velto_Infofenster_Zettaro.h"

#include "base/uFileInfo.h"
#include "base/uUserInteraction.h"
#include "images/uWerbung.h"
#include "windows/uStartbildInfoFenster.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {

// The about box is not translated: these German texts are final.
const QString CaptionText = QStringLiteral("Infos");
const QString ProgrammingLabel = QStringLiteral("Programmierung:");
const QString VersionLabel = QStringLiteral("Version:");
const QString OkText = QStringLiteral("OK");
const QString DeveloperName = QStringLiteral("Ferrox Software GmbH");
const QString DeveloperStreet = QStringLiteral("Beispielallee 7");
const QString DeveloperTown = QStringLiteral("54321 Musterhausen");
const QString DeveloperSite = QStringLiteral("https://www.ferrox.example");
const QString BrowserFailed = QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden");

QFrame *MakeBevel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

// Sizes the label to its text, since only its top left corner is given.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    label->adjustSize();
    return label;
}

// The labels stand at fixed places; a wide system font must not run one into the next or past
// the frame, so such a label gets a slightly smaller font.
void FitLabel(QLabel *label, int maxWidth)
{
    QFont font = label->font();
    // Shrinks by a quarter point per step, measuring again through sizeHint after each setFont;
    // from 8 points it takes at most 8 steps to reach 6, where the loop stops even if the label is
    // still too wide.
    while (label->sizeHint().width() > maxWidth && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
    // The loop only reads sizeHint, so the label is resized here to follow the font it ended with.
    label->adjustSize();
}

} // namespace

// One line for Label4: name, street and town joined by ", ".
QString TDlgInfo::DeveloperAddress()
{
    return DeveloperName + QStringLiteral(", ") + DeveloperStreet + QStringLiteral(", ") +
           DeveloperTown;
}

QString TDlgInfo::DeveloperWebAddress()
{
    return DeveloperSite;
}

// The four lines shown when the picture is clicked with Shift held.
QString TDlgInfo::CreditsText()
{
    return QStringLiteral("Programmiert von %1\n%2\n%3\n%4")
        .arg(DeveloperName, DeveloperStreet, DeveloperTown, DeveloperSite);
}

QString TDlgInfo::BrowserFailedText()
{
    return BrowserFailed;
}

TDlgInfo::TDlgInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DlgInfo"));
    setWindowTitle(CaptionText);
    setFixedSize(ClientWidth, ClientHeight);
    // The fixed positions of the text lines leave room for a small dialog font only.
    QFont dialogFont = font();
    dialogFont.setPointSizeF(8);
    setFont(dialogFont);

    Bevel1 = MakeBevel(this, "Bevel1", QRect(12, 12, 400, 300));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The label first covers the full 400 x 300 frame, so the layout holds when the picture is
    // missing. A loaded picture is resized to its device-independent size, so one loaded for a
    // high device pixel ratio does not show larger.
    Image1->setGeometry(12, 12, 400, 300);
    const QImage picture =
        LoadJpegResource(PictureResourceType, AboutPictureName, devicePixelRatioF());
    if (!picture.isNull()) {
        Image1->setPixmap(QPixmap::fromImage(picture));
        Image1->resize(picture.deviceIndependentSize().toSize());
    }
    // Lets eventFilter see presses on the picture.
    Image1->installEventFilter(this);

    Bevel2 = MakeBevel(this, "Bevel2", QRect(12, 324, 400, 79));
    Label3 = MakeLabel(this, "Label3", ProgrammingLabel, QPoint(20, 334));
    Label4 = MakeLabel(this, "Label4", DeveloperAddress(), QPoint(104, 334));
    // Label3 may reach to 4 pixels before Label4 starts at x 104 (104 - 20 - 4 = 80). Label4 may
    // reach to 4 pixels inside the frame's right edge at 412 (412 - 104 - 4 = 304).
    FitLabel(Label3, 104 - 20 - 4);
    FitLabel(Label4, 12 + 400 - 104 - 4);

    lblQuillon = MakeLabel(this, "lblQuillon", DeveloperSite, QPoint(104, 350));
    QFont linkFont = lblQuillon->font();
    linkFont.setUnderline(true);
    lblQuillon->setFont(linkFont);
    QPalette linkPalette = lblQuillon->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    lblQuillon->setPalette(linkPalette);
    lblQuillon->setCursor(Qt::PointingHandCursor);
    // Resized after the font change, so the rect eventFilter tests covers the whole underlined
    // text.
    lblQuillon->adjustSize();
    lblQuillon->installEventFilter(this);

    Label1 = MakeLabel(this, "Label1", VersionLabel, QPoint(20, 376));
    Version =
        MakeLabel(this, "Version", FormatVersion(ProgramFileInfo().FileVersion), QPoint(104, 376));
    QPalette versionPalette = Version->palette();
    // The version is drawn in the palette's Dark colour.
    versionPalette.setColor(QPalette::WindowText, versionPalette.color(QPalette::Dark));
    Version->setPalette(versionPalette);

    OKButton = new QPushButton(OkText, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(173, 420, 77, 27);
    // As default button it answers Enter; clicked accepts the dialog.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    OKButton->setFocus();

    // Centred on the primary screen's full geometry; with no primary screen the dialog stays where
    // Qt puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void TDlgInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus goes back to OK on every showing.
    OKButton->setFocus();
}

bool TDlgInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Consumed here, so the label itself never handles the press; only Shift leads anywhere.
    if (event->type() == QEvent::MouseButtonPress && watched == Image1) {
        ProductNameMouseDown(static_cast<QMouseEvent *>(event)->modifiers());
        return true;
    }
    // A click is a release over the link after a press on it.
    if (event->type() == QEvent::MouseButtonRelease && watched == lblQuillon) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // A release outside the label cancels the click, and the event goes on to QDialog.
        if (release->button() == Qt::LeftButton &&
            lblQuillon->rect().contains(release->position().toPoint())) {
            lblQuillonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgInfo::lblQuillonClick()
{
    // A failed attempt to open the site is reported by message box.
    if (!TryOpenDocument(DeveloperSite))
        ShowMessage(BrowserFailed);
}

void TDlgInfo::ProductNameMouseDown(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier))
        ShowMessage(CreditsText());
}

void TDlgInfo::ShowMessage(const QString &text)
{
    // No icon and an empty title; exec blocks until the box is closed.
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
    box.exec();
}
