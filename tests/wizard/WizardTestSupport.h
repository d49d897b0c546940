#pragma once

#include "windows/uMMWindow.h"
#include "windows/uFontCombo.h"
#include "wizard/FMaster.h"
#include "wizard/pages/FBackPage.h"
#include "wizard/pages/FLayoutPage.h"
#include "wizard/pages/FOwnDataPage.h"
#include "wizard/pages/FPrintPage.h"
#include "wizard/uDrawGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// A control of the window found by its objectName, as the localiser finds it; a missing one
// fails the test.
template <class T> T *FindControl(const QObject &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    if (!control)
        throw std::logic_error(std::string("the window has no ") + name);
    return control;
}

// A fresh main window over empty settings, shown on the offscreen screen. The German texts and
// the sample card are registered once per run, as the program's start does.
class MasterFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Recreates the window (after changing the settings or the localiser).
    void Recreate();
    // The grid's current cell as an index into the document's template list.
    int CurrentIndex() const;
    // Moves the grid's current cell to index and applies its layout.
    void SelectIndex(int index);
    void ShowPage(int page);

    template <class T> T *Find(const char *name) const { return FindControl<T>(*FMaster, name); }
    // A page of the wizard, by its class.
    template <class T>
    T &Page() const
    {
        T *page = FMaster->findChild<T *>();
        if (!page)
            throw std::logic_error("the window has no such page");
        return *page;
    }
    QTabWidget *Tabs() const { return Find<QTabWidget>("pcMain"); }
    TDrawGrid *Grid() const { return Find<TDrawGrid>("dgLayouts"); }
    TMMWindow *Preview() const { return Find<TMMWindow>("MMWin"); }

    std::unique_ptr<TMaster> FMaster;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget);
    int Count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Pixels of an image that differ from the given colour.
int CountPixelsNot(const QImage &image, QColor colour);
// Bounding box of the pixels that differ from colour; null when there are none.
QRect InkBounds(const QImage &image, QColor colour);
