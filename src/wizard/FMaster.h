#pragma once

#include "windows/uLocalizerForm.h"
#include "wizard/pages/uWizardPage.h"

#include <QImage>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

class TBackPage;
class TBogenlayout;
class TCardTypePage;
class TDocument;
class THelpWindow;
class TLayoutPage;
class TMainView;
class TMMWindow;
class TOwnDataPage;
class TPrintPage;

// The wizard: the one main window. It is the frame around five pages in a tab widget (card
// type, own data, back, layout, print; each its own widget with its own controls, in
// wizard/pages): "<< Zurück" and "Weiter >>" under them and the order of the pages, the
// true-to-scale preview right of every page's panel, the menus and the language switch, and the
// start and end of the program's window. It owns the card document, the screen renderer, the
// preview control and the assistant for its whole life, and carries what one page's choice
// means for another.
//
// FMaster.cpp: life cycle, page flow, texts, filling the pages from the card; FMasterPreview.cpp:
// the preview; FMasterMenus.cpp: the menu bar.
class TMaster : public TLocalizerForm
{
    Q_OBJECT

public:
    enum TPage
    {
        PageKartentyp = 0,
        PageEigeneDaten = 1,
        PageRueckseite = 2,
        PageLayout = 3,
        PageDrucken = 4
    };

    explicit TMaster(QWidget *parent = nullptr);
    ~TMaster() override;

    TDocument &Doc() const { return *FDoc; }
    THelpWindow &HelpWindow() const { return *FHelpWindow; }

    void RegisterTexts() override;
    void TextsApplied() override;

    // Fills every control of the pages from the card.
    void UpdateControls();
    // While set, what the controls report is not written into the card (UpdateControls sets it
    // while it fills them).
    bool Updating() const { return FContext.Updating; }
    void SetUpdating(bool updating) { FContext.Updating = updating; }

    // When the help menu opens: which assistant items apply.
    void mnuHilfeClick();
    // Opens a product document with the desktop's viewer; tells the user when the file is
    // missing or nothing can show it.
    void OpenPdf(const QString &path);
    // The document of a key of the language's "pdf" section beside the program; a name that
    // exists nowhere when the language leaves the key empty.
    static QString PdfPath(const QString &key);

    // The brand mark painted into the preview's corner: 59 x 39 logical pixels, drawn at the
    // given device pixel ratio (the image carries it).
    static QImage BrandMark(qreal ratio = 1.0);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing asks to save a card with unsaved changes first; Cancel keeps the window open.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormResize();
    void WMShowAssistant();
    // Shows the assistant where it covers neither the controls nor the card of the preview.
    void ShowAssistant();
    QList<QRect> AssistantKeepClear() const;

    void CreateComponents();
    void CreatePreviewContainer();
    void CreateRuntimeControls();
    void CreateMenus();
    void SetKeyboardOrder();
    void CreatePageShortcuts();
    // Loads the advert at the window's device pixel ratio into the pages' advert places and
    // shows them (show false: only the picture changes).
    void LoadAdvertPicture(bool show = true);
    void imgWerbungClick();

    // Page flow.
    void pcMainChange();
    void BtnWeiterClick();
    void BtnZurueckClick();
    int VisibleTabPosition(int index) const;
    // Ctrl+Tab and its kin: the next (step 1) or previous (step -1) visible page, round.
    void StepPage(int step);
    // The page's first control that Tab can reach.
    void FocusFirstControl(int page);
    QString ForwardCaption() const;
    void MovePreviewContainer();
    void PlacePreviewContainer();

    // What a page's choice means for the others.
    void textchange();
    void CardKindChosen(quint8 kind);
    void CardSheetChosen(const TBogenlayout &sheet);
    void CardSidesChosen(bool twoSided);
    void SetTwoSided(bool twoSided);
    void ApplyCardFormat();
    void EnableFrameControls(bool enabled);
    // Invalidates the preview and the layout thumbnails; follows every change of the card.
    void RefreshViews();
    void UpdateCaption();

    // The preview (FMasterPreview.cpp).
    void SizePreview();
    void PaintPreview();

    // The menus (FMasterMenus.cpp).
    void UpdateMenuVisibility();
    void CheckLanguageItem(int index);
    // Asks whether to save a modified card first; false when the caller must stop.
    bool SaveQuestion();
    void OpenPdfOfKey(const QString &key);
    void mnuDateiNeuClick();
    void mnuDateiOeffnenClick();
    void mnuDateiSpeichernClick();
    void mnuDateiSpeichernUnterClick();
    void mnuDateiAlsVCardSpeichernClick();
    // The team's items: a contact from a vCard, a list of people and its removal.
    void CreateTeamMenuItems(QMenu *file);
    void UpdateTeamMenuItems();
    void mnuDateiVCardUebernehmenClick();
    void mnuDateiPersonenlisteClick();
    void mnuDateiPersonenlisteEntfernenClick();
    void mnuDateiDruckenClick();
    void mnuDateiDruckereinrichtungClick();
    void mnuDateiBeendenClick();
    // Shared by the language menu and its items; only the items switch.
    void mnuSpracheClick(QObject *sender);
    void mnuAssistentBeimStartAnzeigenClick();
    void mnuAssistentanzeigenClick();
    void mnuAssistentverbergenClick();
    void mnuHilfeInfoClick();
    void mnuWeitereVeltoVisitenkartenClick();
    void mnuVeltoVisitenkartenzubehoerkatalogClick();
    void mnuOrvantaSoftwareClick();
    void mnuNewsUpdatesClick();

    TWizardContext FContext;
    std::unique_ptr<TDocument> FDoc;
    std::unique_ptr<TMainView> FView;
    std::unique_ptr<THelpWindow> FHelpWindow;

    QWidget *FCentral = nullptr;
    QFrame *bvTop = nullptr;
    QTabWidget *pcMain = nullptr;
    QPushButton *BtnZurueck = nullptr, *BtnWeiter = nullptr;
    TCardTypePage *FCardType = nullptr;
    TOwnDataPage *FOwnData = nullptr;
    TBackPage *FBack = nullptr;
    TLayoutPage *FLayout = nullptr;
    TPrintPage *FPrint = nullptr;
    QWidget *panContainerVorschau = nullptr;
    QFrame *panVorschau = nullptr;
    QLabel *imgVelto = nullptr;
    TMMWindow *MMWin = nullptr;

    QMenu *mnuSprache = nullptr;
    QAction *mnuDateiNeu = nullptr, *mnuDateiOeffnen = nullptr, *mnuDateiSpeichern = nullptr,
            *mnuDateiSpeichernUnter = nullptr, *mnuDateiAlsVCardSpeichern = nullptr,
            *mnuDateiBeenden = nullptr;
    QAction *mnuDateiVCardUebernehmen = nullptr, *mnuDateiPersonenliste = nullptr,
            *mnuDateiPersonenlisteEntfernen = nullptr;
    QAction *mnuAssistentBeimStartAnzeigen = nullptr, *mnuAssistentanzeigen = nullptr,
            *mnuAssistentverbergen = nullptr;
    QAction *mnuWeitereVeltoVisitenkarten = nullptr,
            *mnuVeltoVisitenkartenzubehoerkatalog = nullptr, *mnuOrvantaSoftware = nullptr,
            *mnuNewsUpdates = nullptr;

    // The device pixel ratio the adverts were loaded for.
    qreal FAdvertRatio = 1.0;
    bool FFirstActivate = false;
    // The window, frame included, is brought into the work area once the window system has
    // framed it: on a first start, and at every start where the program places its windows.
    bool FKeepInWorkArea = false;
    bool FDestroyed = false;
};

// The card file named on the command line ("zettaro CARD.ztr", how the desktop opens a card);
// empty when there is none.
QString CommandLineCardFile(const QStringList &arguments);
// Opens a card file named outside the program's own dialogs, as File > Open does, with an error
// box when it cannot be read.
bool OpenCardFile(TMaster &master, const QString &path);
