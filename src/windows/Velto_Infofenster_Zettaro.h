#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the about picture, who programmed the program with a link to their site, and
// the program's version. It always shows its German texts.
class TDlgInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgInfo(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 423;
    static constexpr int ClientHeight = 457;

    // The texts of the box, in one place.
    static QString DeveloperAddress();
    static QString DeveloperWebAddress();
    static QString CreditsText();
    static QString BrowserFailedText();

    QFrame *Bevel1 = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblQuillon = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Version = nullptr;
    QPushButton *OKButton = nullptr;

    void lblQuillonClick();
    void ProductNameMouseDown(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A plain message box; tests replace it.
    virtual void ShowMessage(const QString &text);
};
