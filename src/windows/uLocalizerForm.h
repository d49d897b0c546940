#pragma once

#include "base/uFormat.h"

#include <QMainWindow>
#include <QString>

class TLocalizer;

// The base of localised windows. A derived window builds its components (each named by
// objectName, e.g. "BtnWeiter") in its constructor and ends it with FormLoaded(), which runs
// RegisterTexts, puts the current language's texts on the window and runs TextsApplied.
// A derived window declares Q_OBJECT: its class name is its section of the language texts.
class TLocalizerForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TLocalizerForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~TLocalizerForm() override;

    // The window's section of the language texts: its class name, e.g. "TMaster".
    QString SectionName() const;

    void RegisterText(const QString &id);
    void RegisterText(const QString &id, const QString &def);
    QString GetText(const QString &id) const;
    // GetText formatted with args; the unformatted text when the placeholders do not fit.
    QString FormatText(const QString &id, const TFormatArgs &args) const;

    // Runs before the window's texts are applied for the first time.
    virtual void RegisterTexts() {}
    // Runs after every application of texts; must give the same result when run again.
    virtual void TextsApplied() {}

protected:
    void FormLoaded();
};

// Puts the window layer's operations (translating windows, the plain message box) into a
// localiser. EnsureLocalizerUi does it for the localiser of the run if it lacks them.
void InstallLocalizerUi(TLocalizer &localizer);
void EnsureLocalizerUi();

// Applies (or in write mode collects) the texts of one window and everything it owns.
void TranslateFormWidgets(TLocalizer &localizer, QObject *form);
