#pragma once

#include "LocalisationTestSupport.h"
#include "windows/uLocalizerForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

// A small assistant-like window owned by TTestForm, translated with its own section.
class TTestHelpWindow : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TTestHelpWindow(QWidget *owner);
};

// A window with one component of each kind the localiser puts texts on.
class TTestForm : public TLocalizerForm
{
    Q_OBJECT

public:
    // beforeLoad runs after the components exist and before the texts are put on them.
    explicit TTestForm(const std::function<void(TTestForm &)> &beforeLoad = {});

    void RegisterTexts() override;
    void TextsApplied() override;

    QPushButton *BtnWeiter;
    QLabel *laName;
    QGroupBox *gbPersDaten;
    QLineEdit *edTitel;
    QWidget *unnamedPanel;
    QCheckBox *chLinien;
    QCheckBox *unnamedCheck;
    QTabWidget *pcMain;
    QWidget *tsLayout;
    QMenu *mnuDatei;
    QAction *mnuDateiNeu;
    QToolButton *BtnDruckPosUp;
    QComboBox *cbDrucker;
    QPlainTextEdit *meBeruf;
    TTestHelpWindow *HelpWindow;

    QStringList Calls;       // "RegisterTexts", "TextsApplied" in the order they ran
    QString TitleAtRegister; // the caption when RegisterTexts ran
};
