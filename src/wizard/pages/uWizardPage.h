#pragma once

#include "base/uFormat.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPixmap;
class TDocument;
class THelpWindow;
class TLocalizerForm;
class TMainView;

// What the wizard's window shares with its pages. The window owns it and fills it in its start
// order: the card, the renderer and the assistant exist only from the window's creation on,
// not yet while the pages build their controls.
struct TWizardContext
{
    explicit TWizardContext(TLocalizerForm &form) : Form(form) {}

    // The window: the section of its texts, and the parent of the pages' dialogs.
    TLocalizerForm &Form;
    TDocument *Doc = nullptr;
    TMainView *View = nullptr;
    THelpWindow *HelpWindow = nullptr;
    // True while the window fills the controls from the card: what the controls then report is
    // the card's own state, not an edit.
    bool Updating = false;
};

// A page of the wizard: the tab widget's page, with the panel of its controls on the left. The
// rest of the page takes the window's preview while the page is active. The page owns its
// controls; their objectNames are the keys of the window's texts.
class TWizardPage : public QWidget
{
    Q_OBJECT

public:
    TWizardPage(TWizardContext &context, const char *name, const char *panelName);

    QWidget *Panel() const { return FPanel; }
    // The panel takes the page's whole height.
    void PlacePanel();

    // The page became the active one.
    virtual void Activated() {}
    // The page's part of filling every control from the card.
    virtual void UpdateControls() {}
    // After every application of texts.
    virtual void TextsApplied() {}
    // The page's controls in the order Tab walks them.
    virtual QList<QWidget *> TabOrder() const = 0;
    // Puts the advert picture at the foot of the panel, on the pages that have one, and shows
    // it unless show is false.
    void ShowAdvert(const QPixmap &picture, bool show = true);
    bool HasAdvertPicture() const;

signals:
    void AdvertClicked();

protected:
    bool HasDoc() const { return FContext.Doc != nullptr; }
    TDocument &Doc() const { return *FContext.Doc; }
    bool Updating() const { return FContext.Updating; }
    QString GetText(const QString &id) const;
    QString FormatText(const QString &id, const TFormatArgs &args) const;
    // The window, as the parent of the page's dialogs.
    QWidget *DialogParent() const;
    // The advert picture of the page, hidden until a picture is shown.
    QLabel *AddAdvert(const char *name);
    QLabel *Advert() const { return FAdvert; }
    // Keeps the advert below last (while last is shown): at its design place when there is
    // room, else lower and smaller, its shape kept, so that it still ends above the panel's
    // foot. Followed again when the page changes its height.
    void PlaceAdvertBelow(const QWidget *last);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TWizardContext &FContext;

private:
    void PlaceAdvert();

    QWidget *FPanel;
    const QWidget *FAdvertBelow = nullptr;
    QLabel *FAdvert = nullptr;
};
