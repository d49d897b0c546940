#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// The assistant: a small tool window beside the main window with a hint for the active page
// and a "don't show again" option that is kept in the settings. This is the plain version
// with a text per page; the hint pictures replace the text later.
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *owner);
    ~THelpWindow() override;

    bool DontShowAgain() const;
    void SetDontShowAgain(bool value);
    // Shows hint page `page` (1 to 6) when the window is visible; remembers it otherwise.
    void ShowPage(int page);
    int CurrentPage() const { return FPage; }
    // Shows the window next to the main window, within the screen.
    void ShowNear(QWidget *mainWindow);

private:
    QLabel *FText = nullptr;
    QCheckBox *FDontShow = nullptr;
    int FPage = 1;
};
