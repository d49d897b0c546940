#pragma once

#include <QWidget>

class QLabel;

// The splash window: borderless, above other windows, centred on the screen, 400 x 300, filled
// by the splash picture. Its own background is never painted, so nothing flickers before the
// picture shows.
class TStartbild : public QWidget
{
    Q_OBJECT

public:
    explicit TStartbild(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 400;
    static constexpr int ClientHeight = 300;

    QLabel *Image1 = nullptr;
};
