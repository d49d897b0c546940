/*
 * Builds two small windows for the localiser tests: a tool-style help window and a main window
 * holding one control of each kind the localiser puts texts on. Most controls get object names,
 * and the panel and one check box inside it are left without names. Both constructors build
 * everything first and call FormLoaded last. TTestForm runs the caller's beforeLoad in between,
 * once every control and the help window exist. Its RegisterTexts and TextsApplied overrides
 * record their calls in Calls and save the caption seen at registration, so tests can check the
 * call order and the timing.
 */
#include "LocalisationTestForms.h"

#include <QMenuBar>
#include <QVBoxLayout>

TTestHelpWindow::TTestHelpWindow(QWidget *owner) : TLocalizerForm(owner, Qt::Tool)
{
    setObjectName(u"HelpWindow"_qs);
    setWindowTitle(u"Assistent"_qs);
    // FormLoaded comes after the object name and caption are set, so it sees both.
    FormLoaded();
}

TTestForm::TTestForm(const std::function<void(TTestForm &)> &beforeLoad)
{
    setObjectName(u"Master"_qs);
    setWindowTitle(u"Zettaro"_qs);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);

    BtnWeiter = new QPushButton(u"Weiter >>"_qs, central);
    BtnWeiter->setObjectName(u"BtnWeiter"_qs);
    laName = new QLabel(u"Name:"_qs, central);
    laName->setObjectName(u"laName"_qs);
    gbPersDaten = new QGroupBox(u"Persönliche Daten"_qs, central);
    gbPersDaten->setObjectName(u"gbPersDaten"_qs);
    edTitel = new QLineEdit(u"Dr."_qs, gbPersDaten);
    edTitel->setObjectName(u"edTitel"_qs);

    // Neither this panel nor unnamedCheck gets an object name, while chLinien inside the same
    // panel does.
    unnamedPanel = new QWidget(central);
    chLinien = new QCheckBox(u"Linien drucken"_qs, unnamedPanel);
    chLinien->setObjectName(u"chLinien"_qs);
    unnamedCheck = new QCheckBox(u"ohne Namen"_qs, unnamedPanel);

    pcMain = new QTabWidget(central);
    pcMain->setObjectName(u"pcMain"_qs);
    // The first page stays unnamed and tsLayout is named; addTab reparents both pages under the
    // tab widget.
    pcMain->addTab(new QWidget, u"Eigene Daten"_qs);
    tsLayout = new QWidget;
    tsLayout->setObjectName(u"tsLayout"_qs);
    pcMain->addTab(tsLayout, u"Layout"_qs);

    mnuDatei = menuBar()->addMenu(u"&Datei"_qs);
    mnuDatei->setObjectName(u"mnuDatei"_qs);
    mnuDateiNeu = new QAction(u"&Neu"_qs, this);
    mnuDateiNeu->setObjectName(u"mnuDateiNeu"_qs);
    mnuDateiNeu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuDatei->addAction(mnuDateiNeu);

    BtnDruckPosUp = new QToolButton(central);
    BtnDruckPosUp->setObjectName(u"BtnDruckPosUp"_qs);
    BtnDruckPosUp->setToolTip(u"nach oben verschieben"_qs);

    cbDrucker = new QComboBox(central);
    cbDrucker->setObjectName(u"cbDrucker"_qs);
    cbDrucker->addItems({u"eins"_qs, u"zwei"_qs});

    meBeruf = new QPlainTextEdit(central);
    meBeruf->setObjectName(u"meBeruf"_qs);
    meBeruf->setPlainText(u"a\nb\nc\nd"_qs);

    // The casts give the braced list one element type, QWidget *, which a mixed list of pointers
    // would not have.
    for (QWidget *w : {static_cast<QWidget *>(BtnWeiter), static_cast<QWidget *>(laName),
                       static_cast<QWidget *>(gbPersDaten), unnamedPanel,
                       static_cast<QWidget *>(pcMain), static_cast<QWidget *>(BtnDruckPosUp),
                       static_cast<QWidget *>(cbDrucker), static_cast<QWidget *>(meBeruf)})
        layout->addWidget(w);

    // The help window is created before beforeLoad runs, so the callback can reach it through
    // HelpWindow.
    HelpWindow = new TTestHelpWindow(this);
    if (beforeLoad)
        beforeLoad(*this);
    FormLoaded();
}

void TTestForm::RegisterTexts()
{
    Calls << u"RegisterTexts"_qs;
    // The caption is saved here so a test can tell whether the title was already translated when
    // texts were registered.
    TitleAtRegister = windowTitle();
    // A key with a default text, next to a call that passes only the key.
    RegisterText(u"ID_PROGRAMMNAME"_qs, u"Zettaro"_qs);
    RegisterText(u"Weiter"_qs);
}

void TTestForm::TextsApplied()
{
    Calls << u"TextsApplied"_qs;
}
