/*
 * Builds the splash window, whose label fills it with the splash picture and which is centred on
 * the primary screen's full geometry.
 */
#include "windows/Velto_Startbild_Zettaro.h"

#include "images/uWerbung.h"
#include "windows/uStartbildInfoFenster.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

TStartbild::TStartbild(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Startbild"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(ClientWidth, ClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, ClientHeight);
    // The picture is stretched over the whole label whatever its pixel size; a missing picture
    // leaves the label empty.
    Image1->setScaledContents(true);
    const QImage picture =
        LoadJpegResource(PictureResourceType, SplashPictureName, devicePixelRatioF());
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}
