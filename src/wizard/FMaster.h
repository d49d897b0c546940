#pragma once

#include "windows/uLocalizerForm.h"

#include <QImage>
#include <QPointer>

#include <initializer_list>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

class TDocument;
class TDrawGrid;
class TFontComboBox;
class THelpWindow;
class TMainView;
class TMMWindow;
class TScaleCanvas;

// The wizard: the one main window. Five pages in a tab widget (card type, own data, back,
// layout, print), "<< Zurück" and "Weiter >>" under them, and right of every page's panel a
// true-to-scale preview of the card. The window owns the card document, the screen renderer,
// the preview control, the font picker and the assistant for its whole life.
//
// The implementation is split by concern: FMaster.cpp (window, page flow, texts, life cycle),
// FMasterPreview.cpp (preview sizing and painting, brand mark), FMasterDataPages.cpp (card
// type, own data, back, UpdateControls), FMasterLayout.cpp (layout chooser), FMasterPrint.cpp
// (print page) and FMasterMenus.cpp (menu bar).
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

    // The private message that shows the assistant after the first activation.
    static constexpr int WM_ShowAssistant = 1025;

    TDocument &Doc() const { return *FDoc; }
    TMainView &View() const { return *FView; }
    THelpWindow &HelpWindow() const { return *FHelpWindow; }
    TMMWindow *MMWin = nullptr;
    TFontComboBox *cbFont = nullptr;

    void RegisterTexts() override;
    void TextsApplied() override;

    void CreateRuntimeControls();
    void FillPrinterList();
    // Loads the advert at the window's device pixel ratio into the four advert places and shows
    // them (show false: only the picture changes).
    void LoadAdvertPicture(bool show = true);
    static void StackGroupBoxes(QWidget *first, std::initializer_list<QWidget *> others);
    void RefreshViews();
    void PaintPreview();
    void DrawBackGuides(TScaleCanvas &canvas);
    // Sets the preview's world and template for the card size, the sides and the rotation of
    // the current layout, and fits it.
    void SizePreview();

    // Data pages
    void UpdateControls();
    // True when the key must be swallowed: Enter in a memo that already shows maxLines lines.
    bool LimitMemoLines(QPlainTextEdit *memo, int key, int maxLines);
    // The lines the memo shows, wrapped lines included.
    static int MemoLineCount(QPlainTextEdit *memo);
    void SetTwoSided(bool twoSided);
    void ReloadLayoutList();

    // Layout page
    void SizeLayoutGrid();
    void ApplySelectedLayout();
    bool dgLayoutsSelectCell(int col, int row);
    void dgLayoutsDrawCell(QPainter &painter, int col, int row, const QRect &rect);
    bool dgLayoutsKeyDown(int key);
    // The thumbnail of one cell as the grid draws it (exposed for tests and benchmarks): size
    // is in device pixels, ratio the screen's device pixel ratio, which the image carries.
    QImage RenderLayoutCell(int col, int row, QSize size, bool current, bool focused,
                            qreal ratio = 1.0);

    // Print page
    void ShowPrinterInfo();
    void ShowOffsetLabels();
    // Gives captions that a larger system font makes wider the room they need.
    void FitCaptionsToFont();
    void LoadPrintOffsets();
    void SavePrintOffsets();
    void seAnzahlChange();
    void EnableControls(bool enabled);
    void PrintCards();
    // Whether a print run is under way (from the first question's OK to its end).
    bool IsPrinting() const { return FPrinting; }
    // The pause between the front and the back pass, in milliseconds.
    static constexpr int BackPassPauseMs = 3000;

    // Event handlers
    void FormResize();
    void pcMainChange();
    void BtnWeiterClick();
    void BtnZurueckClick();
    void WMShowAssistant();
    void textchange();
    void BtnFirmenlogoClick();
    void BtnEntfernenClick();
    void BtnLogoEinfuegenRueckseiteClick();
    void BtnLogoEntfernenRueckseiteClick();
    void rbStandardkarteClick();
    void rbKlappvisitenkarteClick();
    void rbEinseitigClick();
    void rbBeidseitigClick();
    void cbSchriftartChange();
    void chLinienClick();
    void cbTextZentrierenRueckseiteClick();
    void imgWerbungClick();
    void cbDruckerChange();
    void BtnEigenschaftenClick();
    void BtnTestseiteDruckenClick();
    void BtnDruckpositionAnpassenClick();
    void BtnDruckPosUpClick();
    void BtnDruckPosDownClick();
    void BtnDruckPosLeftClick();
    void BtnDruckPosRightClick();
    void BtnDruckPosCenterClick();

    // Menus
    void mnuDateiNeuClick();
    void mnuDateiOeffnenClick();
    void mnuDateiSpeichernClick();
    void mnuDateiSpeichernUnterClick();
    void mnuDateiDruckenClick();
    void mnuDateiDruckereinrichtungClick();
    void mnuDateiBeendenClick();
    // Shared by the language menu and its items; only the items switch.
    void mnuSpracheClick(QObject *sender);
    void mnuHilfeClick();
    void mnuAssistentBeimStartAnzeigenClick();
    void mnuAssistentanzeigenClick();
    void mnuAssistentverbergenClick();
    void mnuHilfeInfoClick();
    void mnuWeitereVeltoVisitenkartenClick();
    void mnuVeltoVisitenkartenzubehoerkatalogClick();
    void mnuOrvantaSoftwareClick();
    void mnuNewsUpdatesClick();
    // Opens a product document with the desktop's viewer; tells the user when the file is
    // missing or nothing can show it.
    void OpenPdf(const QString &path);
    // The document of a key of the language's "pdf" section beside the program; a name that
    // exists nowhere when the language leaves the key empty.
    static QString PdfPath(const QString &key);

    // Components, named as their objectName.
    QFrame *bvTop = nullptr;
    QTabWidget *pcMain = nullptr;
    QPushButton *BtnZurueck = nullptr;
    QPushButton *BtnWeiter = nullptr;
    QWidget *tsVisitenkartentyp = nullptr, *tsEigeneDaten = nullptr, *tsRueckseite = nullptr,
            *tsLayout = nullptr, *tsDrucken = nullptr;
    QWidget *Panel1 = nullptr, *panEigeneDaten = nullptr, *panRueckseite = nullptr,
            *panLayout = nullptr, *panDrucken = nullptr;
    QWidget *panContainerVorschau = nullptr;
    QFrame *panVorschau = nullptr;
    QLabel *imgVelto = nullptr;
    QLabel *imgWerbungKartentyp = nullptr, *imgWerbung = nullptr, *imgWerbungRueckseite = nullptr,
           *imgWerbungDrucken = nullptr;

    QGroupBox *GroupBox3 = nullptr, *GroupBox5 = nullptr;
    QRadioButton *rbStandardkarte = nullptr, *rbKlappvisitenkarte = nullptr, *rbEinseitig = nullptr,
                 *rbBeidseitig = nullptr;

    QGroupBox *gbPersDaten = nullptr, *gbExtraText = nullptr, *gbFirmendaten = nullptr;
    QLineEdit *edTitel = nullptr, *edName = nullptr;
    QPlainTextEdit *meBeruf = nullptr, *meAdresse = nullptr, *meTele = nullptr,
                   *meExtraText = nullptr;
    QLabel *lblLogo = nullptr;
    QPushButton *BtnFirmenlogo = nullptr, *BtnEntfernen = nullptr;

    QGroupBox *gbRueckseite = nullptr, *gbExtraTextRueckseite = nullptr,
              *gbLogoRueckseite = nullptr;
    QPlainTextEdit *meTextfeld1 = nullptr, *meTextfeld2 = nullptr, *meExtraTextRueckseite = nullptr;
    QLabel *lblLogoRueckseite = nullptr;
    QPushButton *BtnLogoEinfuegenRueckseite = nullptr, *BtnLogoEntfernenRueckseite = nullptr;

    QGroupBox *GroupBox4 = nullptr, *gbLayoutDetails = nullptr;
    TDrawGrid *dgLayouts = nullptr;
    QWidget *shcbFont = nullptr;
    QCheckBox *chLinien = nullptr, *cbTextZentrierenRueckseite = nullptr;

    QGroupBox *gbDrucker = nullptr, *GroupBox1 = nullptr, *gbDruckbereich = nullptr;
    QComboBox *cbDrucker = nullptr;
    QPushButton *BtnEigenschaften = nullptr, *BtnTestseiteDrucken = nullptr,
                *BtnDruckpositionAnpassen = nullptr;
    QLabel *lblOrt = nullptr, *lblKommentar = nullptr, *labAnzahl = nullptr, *lblPosX = nullptr,
           *lblPosY = nullptr;
    QSpinBox *seAnzahl = nullptr;
    // Shown in place of the printer's location and comment when no printer is installed.
    QLabel *lblKeinDrucker = nullptr;
    QToolButton *BtnDruckPosUp = nullptr, *BtnDruckPosDown = nullptr, *BtnDruckPosLeft = nullptr,
                *BtnDruckPosRight = nullptr, *BtnDruckPosCenter = nullptr;

    QMenu *mnuDatei = nullptr, *mnuSprache = nullptr, *mnuHilfe = nullptr;
    QAction *mnuDateiNeu = nullptr, *mnuDateiOeffnen = nullptr, *mnuDateiSpeichern = nullptr,
            *mnuDateiSpeichernUnter = nullptr, *mnuDateiDrucken = nullptr,
            *mnuDateiDruckereinrichtung = nullptr, *mnuDateiBeenden = nullptr;
    QAction *mnuAssistentBeimStartAnzeigen = nullptr, *mnuAssistentanzeigen = nullptr,
            *mnuAssistentverbergen = nullptr, *mnuHilfeInfo = nullptr, *mnuNewsUpdates = nullptr,
            *WeitereVisitenkartenlayouts1 = nullptr, *mnuWeitereVeltoVisitenkarten = nullptr,
            *mnuVeltoVisitenkartenzubehoerkatalog = nullptr, *mnuOrvantaSoftware = nullptr;
    QAction *Inhalt1 = nullptr, *Suchen1 = nullptr, *Hilfebenutzen1 = nullptr;

    float FOffsetX = 0.0f;
    float FOffsetY = 0.0f;
    bool FUpdating = false;
    bool FFirstActivate = false;

    // The brand mark painted into the preview's corner: 59 x 39 logical pixels, drawn at the
    // given device pixel ratio (the image carries it).
    static QImage BrandMark(qreal ratio = 1.0);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();

    void CreateComponents();
    void CreateCardTypePage();
    void CreateOwnDataPage();
    void CreateBackPage();
    void CreateLayoutPage();
    void CreatePrintPage();
    void CreateMenus();
    QWidget *AddPage(const char *name, const QString &caption, QWidget **panel,
                     const char *panelName);
    QLabel *AddAdvert(QWidget *panel, const char *name);
    void MovePreviewContainer();
    void PlacePageChildren(QWidget *page);
    void PlaceLayoutPanel();
    QPlainTextEdit *MemoOf(QObject *watched) const;
    int MemoLimit(QPlainTextEdit *memo) const;
    void UpdateMenuVisibility();
    // Asks whether to save a modified card first; false when the caller must stop.
    bool SaveQuestion();
    void CheckLanguageItem(int index);
    void OpenPdfOfKey(const QString &key);
    int VisibleTabPosition(int index) const;
    void ShowLogoLabel(QLabel *label, QPushButton *removeButton, const QString &fileName);
    void LoadLogo(bool back);
    // Print page helpers (FMasterPrint.cpp).
    void ApplyPrintPageTexts();
    void RunPrintCards(int sheets);
    void ChangeOffsets(float dx, float dy);
    void ShowPrintError(const QString &message);

    std::unique_ptr<TDocument> FDoc;
    // The device pixel ratio the adverts were loaded for.
    qreal FAdvertRatio = 1.0;
    std::unique_ptr<TMainView> FView;
    std::unique_ptr<THelpWindow> FHelpWindow;
    QWidget *FCentral = nullptr;
    bool FDestroyed = false;
    bool FPrinting = false;
    // Placed as on a first start (nothing stored): brought into the work area once the window
    // system has given the window its frame.
    bool FFirstPlacement = false;
};

// Shortens a path with an ellipsis in its middle until it fits width pixels in the font
// metrics, keeping the file name at its end as far as possible.
QString EllipsizePath(const QString &path, const class QFontMetrics &metrics, int width);

// The card file named on the command line ("zettaro CARD.ztr", how the desktop opens a card);
// empty when there is none.
QString CommandLineCardFile(const QStringList &arguments);
// Opens a card file named outside the program's own dialogs, as File > Open does, with an error
// box when it cannot be read.
bool OpenCardFile(TMaster &master, const QString &path);
