#include "FMaster.h"

#include "FMasterPrivate.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "drawing/uDefaultView.h"
#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "uCaptionFit.h"
#include "uDrawGrid.h"
#include "windows/FHelpWindow.h"
#include "windows/uFontCombo.h"
#include "windows/uMMWindow.h"
#include "windows/uMessageBox.h"
#include "windows/uSaveFormPositionWidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
const QEvent::Type ShowAssistantEvent = QEvent::Type(QEvent::User + 1);

// Tab walks every page from the top of its panel down, left to right within a row, and then
// to "<< Zurück" and "Weiter >>"; the controls of hidden pages and groups are skipped.
void SetKeyboardOrder(TMaster &m)
{
    const QList<QWidget *> order{
        m.pcMain->tabBar(),
        // card type
        m.rbStandardkarte, m.rbKlappvisitenkarte, m.rbEinseitig, m.rbBeidseitig,
        // own data
        m.edTitel, m.edName, m.meBeruf, m.meAdresse, m.meTele, m.meExtraText, m.BtnFirmenlogo,
        m.BtnEntfernen,
        // back
        m.meTextfeld1, m.meTextfeld2, m.meExtraTextRueckseite, m.BtnLogoEinfuegenRueckseite,
        m.BtnLogoEntfernenRueckseite,
        // layout
        m.dgLayouts, m.cbFont, m.chLinien, m.cbTextZentrierenRueckseite,
        // print: the offset buttons as they sit, the arrows in a cross round the centre
        m.cbDrucker, m.BtnEigenschaften, m.seAnzahl, m.BtnTestseiteDrucken,
        m.BtnDruckpositionAnpassen, m.BtnDruckPosUp, m.BtnDruckPosLeft, m.BtnDruckPosCenter,
        m.BtnDruckPosRight, m.BtnDruckPosDown,
        // navigation
        m.BtnZurueck, m.BtnWeiter};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The captions beside edits and memos name them for screen readers (and follow the language).
void SetCaptionBuddies(TMaster &m)
{
    const std::pair<const char *, QWidget *> buddies[] = {
        {"Label10", m.edTitel},
        {"laName", m.edName},
        {"laBeruf", m.meBeruf},
        {"laAdresse", m.meAdresse},
        {"laTele", m.meTele},
        {"Label7", m.meExtraText},
        {"laTextfeld1", m.meTextfeld1},
        {"laTextfeld2", m.meTextfeld2},
        {"Label4", m.meExtraTextRueckseite},
        {"Label1", m.cbFont},
        {"Label8", m.seAnzahl},
    };
    for (const auto &[name, control] : buddies) {
        // Each caption sits in the same group as its control.
        auto *label = control->parentWidget()->findChild<QLabel *>(QString::fromLatin1(name),
                                                                   Qt::FindDirectChildrenOnly);
        if (label)
            label->setBuddy(control);
    }
}

// "Weiter >>", and on the print page, where the button prints, "Drucken".
QString ForwardCaption(const TMaster &m)
{
    if (m.pcMain->currentIndex() == TMaster::PageDrucken)
        return m.GetText(QStringLiteral("Drucken"));
    return m.GetText(QStringLiteral("Weiter")) + QStringLiteral(" >>");
}

// Controls without a caption of their own are named for screen readers, in the language.
void NameUncaptionedControls(TMaster &m)
{
    if (m.MMWin)
        m.MMWin->setAccessibleName(m.GetText(QStringLiteral("ID_VORSCHAU")));
    if (m.dgLayouts)
        m.dgLayouts->setAccessibleName(QString(m.GroupBox4->title()).remove(QLatin1Char('&')));
}
} // namespace

// The window's own texts: the identifiers the code looks up, with their German defaults.
void TMaster::RegisterTexts()
{
    static const std::pair<const char *, const char *> texts[] = {
        {"ID_PROGRAMMNAME", "Zettaro"},
        {"Weiter", "Weiter"},
        {"Drucken", "Drucken"},
        {"Eigene Daten", "Eigene Daten"},
        {"Layout", "Layout"},
        {"ID_DRUCK1", "Bitte legen Sie %d Visitenkartenbogen in den Drucker ein"},
        {"ID_DRUCK2", "Bitte legen Sie die Bögen jetzt so ein, daß die Rückseite bedruckt "
                      "werden kann und klicken dann auf OK."},
        {"ID_DRUCKPOS1", "keine waagrechte Verschiebung"},
        {"ID_DRUCKPOS2", "Ausdruck um %.1f mm nach links verschieben"},
        {"ID_DRUCKPOS3", "Ausdruck um %.1f mm nach rechts verschieben"},
        {"ID_DRUCKPOS4", "keine senkrechte Verschiebung"},
        {"ID_DRUCKPOS5", "Ausdruck um %.1f mm nach oben verschieben"},
        {"ID_DRUCKPOS6", "Ausdruck um %.1f mm nach unten verschieben"},
        {"ID_TESTDRUCK1", "Bitte legen Sie ein normales Blatt in den Drucker ein"},
        {"ID_OHNE", "ohne"},
        {"ID_SAVE", "Sollen die aktuellen Visitenkartendaten gespeichert werden?"},
        {"ID_ANZKARTEN", "entspricht %d Visitenkarten"},
        {"ID_ALLEDATEIEN", "Alle Dateien"},
        {"ID_LOGOLADEN", "Logodatei öffnen"},
        {"ID_FILENOTFOUND", "Die Datei \"%s\" konnte nicht gefunden werden."},
        {"ID_NOCARDFILE", "Die Visitenkartendatei \"%s\" konnte nicht gelesen werden."},
        {"ID_VORSCHAU", "Vorschau der Visitenkarte in Originalgröße"},
        {"ID_NOACROBAT", "Das Anzeigeprogramm für pdf Dateien (Adobe Acrobat Reader) wurde nicht "
                         "gefunden.#13#10Sie können es kostenlos über www.velto.example herunterladen."},
        {"ID_VORDERSEITE", "Nur auf Vorderseite"},
        {"ID_RÜCKSEITE", "Nur auf Rückseite"},
        {"ID_BEIDSEITIG", "beidseitig"},
    };
    for (const auto &[id, def] : texts)
        RegisterText(QString::fromUtf8(id), QString::fromUtf8(def));
    for (const char *key : {"Software", "Visitenkarten", "Zubehör"})
        RegisterSectionText(QStringLiteral("PDF"), QString::fromUtf8(key), QString());
}

void TMaster::TextsApplied()
{
    seAnzahlChange();
    ShowOffsetLabels();
    UpdateMenuVisibility();
    NameUncaptionedControls(*this);
    // The language's own "BtnWeiter.Caption" is the caption of the other pages.
    BtnWeiter->setText(ForwardCaption(*this));
    if (FDoc)
        ArrangeDataPages(*this);
    FitCaptionsToFont();
}

void TMaster::FitCaptionsToFont()
{
    // At the design's font size nothing moves; a larger system font widens the caption columns
    // (and moves their controls) and the buttons as far as their captions need.
    const auto captions = [](QWidget *group, std::initializer_list<const char *> names) {
        QList<QLabel *> labels;
        for (const char *name : names)
            if (auto *label = group->findChild<QLabel *>(QLatin1String(name),
                                                         Qt::FindDirectChildrenOnly))
                labels << label;
        return labels;
    };
    // The data pages' groups: captions at the left, edits from x 117.
    constexpr int EditColumn = 117;
    CaptionFit::FitCaptionColumn(
        captions(gbPersDaten, {"Label10", "laName", "laBeruf", "laAdresse", "laTele"}),
        EditColumn);
    CaptionFit::FitCaptionColumn(captions(gbExtraText, {"Label7"}), EditColumn);
    CaptionFit::FitCaptionColumn(captions(gbFirmendaten, {"Label9"}), EditColumn);
    CaptionFit::FitCaptionColumn(captions(gbRueckseite, {"laTextfeld1", "laTextfeld2"}),
                                 EditColumn);
    CaptionFit::FitCaptionColumn(captions(gbExtraTextRueckseite, {"Label4"}), EditColumn);
    CaptionFit::FitCaptionColumn(captions(gbLogoRueckseite, {"Label2"}), EditColumn);
    // The layout details and the print page.
    CaptionFit::FitCaptionColumn(captions(gbLayoutDetails, {"Label1"}), 90);
    CaptionFit::FitCaptionColumn(captions(gbDrucker, {"Label3", "Label5", "Label6"}), 90);
    CaptionFit::FitCaptionColumn(captions(GroupBox1, {"Label8"}), 104);
    CaptionFit::FitButtonRow(BtnTestseiteDrucken, BtnDruckpositionAnpassen, 11);
}

TMaster::TMaster(QWidget *parent) : TLocalizerForm(parent)
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QStringLiteral("Zettaro"));
    // The design font; Liberation Sans stands in for the Windows face with the same metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSize(8);
    setFont(designFont);

    CreateComponents();
    setMinimumSize(740, 725);
    resize(925, 725);
    FormLoaded();
    FormCreate();
}

TMaster::~TMaster()
{
    FormDestroy();
}

void TMaster::CreateComponents()
{
    FCentral = new QWidget(this);
    FCentral->setObjectName(QStringLiteral("MasterClient"));
    setCentralWidget(FCentral);
    FCentral->installEventFilter(this);

    bvTop = new QFrame(FCentral);
    bvTop->setObjectName(QStringLiteral("bvTop"));
    bvTop->setFrameShape(QFrame::HLine);
    bvTop->setFrameShadow(QFrame::Sunken);
    bvTop->setGeometry(0, 0, 925, 4);

    pcMain = new QTabWidget(FCentral);
    pcMain->setObjectName(QStringLiteral("pcMain"));

    BtnZurueck = new QPushButton(QStringLiteral("<< Zurück"), FCentral);
    BtnZurueck->setObjectName(QStringLiteral("BtnZurueck"));
    BtnZurueck->resize(90, 25);
    BtnWeiter = new QPushButton(QStringLiteral("Weiter >>"), FCentral);
    BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
    BtnWeiter->resize(90, 25);
    connect(BtnZurueck, &QPushButton::clicked, this, &TMaster::BtnZurueckClick);
    connect(BtnWeiter, &QPushButton::clicked, this, &TMaster::BtnWeiterClick);

    CreateCardTypePage();
    CreateOwnDataPage();
    CreateBackPage();
    CreateLayoutPage();
    CreatePrintPage();

    panContainerVorschau = new QWidget(tsEigeneDaten);
    panContainerVorschau->setObjectName(QStringLiteral("panContainerVorschau"));
    panContainerVorschau->installEventFilter(this);
    panVorschau = new QFrame(panContainerVorschau);
    panVorschau->setObjectName(QStringLiteral("panVorschau"));
    panVorschau->setFrameShape(QFrame::Box);
    panVorschau->setFrameShadow(QFrame::Plain);
    panVorschau->setLineWidth(1);
    panVorschau->setAutoFillBackground(true);
    SetBackgroundColor(panVorschau, PreviewColor);
    panVorschau->installEventFilter(this);
    imgVelto = new QLabel(panVorschau);
    imgVelto->setObjectName(QStringLiteral("imgVelto"));
    imgVelto->setPixmap(QPixmap::fromImage(BrandMark()));
    imgVelto->setGeometry(1, 1, 59, 39);

    CreateMenus();

    connect(pcMain, &QTabWidget::currentChanged, this, [this] { pcMainChange(); });
}

QWidget *TMaster::AddPage(const char *name, const QString &caption, QWidget **panel,
                          const char *panelName)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pcMain->addTab(page, caption);
    page->installEventFilter(this);
    *panel = new QWidget(page);
    (*panel)->setObjectName(QString::fromLatin1(panelName));
    (*panel)->setAutoFillBackground(true);
    (*panel)->setGeometry(0, 0, PanelWidth, DesignPageHeight);
    return page;
}

QLabel *TMaster::AddAdvert(QWidget *panel, const char *name)
{
    auto *advert = new QLabel(panel);
    advert->setObjectName(QString::fromLatin1(name));
    advert->setGeometry(8, 385, 333, 198);
    advert->setCursor(Qt::PointingHandCursor);
    advert->setScaledContents(true);
    advert->hide();
    advert->installEventFilter(this);
    return advert;
}

void TMaster::FormCreate()
{
    LoadAdvertPicture();
    FFirstActivate = true;
    setWindowTitle(GetText(QStringLiteral("ID_PROGRAMMNAME")));
    // The application's title (print jobs are named after it). Not the display name, which
    // Qt would append to every window caption.
    qApp->setProperty("ApplicationTitle", windowTitle());
    // The first-start size with the minimum height may not fit a small screen; the window,
    // frame included, is brought into the work area (here as far as it is known before the
    // window is shown, at the first activation with its frame).
    FFirstPlacement = RestoreFormPosition(this, QStringLiteral("Position"));
    if (FFirstPlacement)
        KeepInsideWorkArea(this);

    FHelpWindow = std::make_unique<THelpWindow>(this);
    mnuAssistentBeimStartAnzeigen->setChecked(!FHelpWindow->DontShowAgain());

    {
        const QSignalBlocker block(pcMain);
        pcMain->setCurrentIndex(PageEigeneDaten);
    }
    FDoc = std::make_unique<TDocument>();
    FDoc->LoadDefault();
    CreateRuntimeControls();
    FillPrinterList();
    FView = std::make_unique<TMainView>();
    SizeLayoutGrid();
    connect(dgLayouts, &TDrawGrid::Resized, this, &TMaster::SizeLayoutGrid);
    Localizer().SelectStartLanguage();
    pcMainChange();
    UpdateControls();
    edTitel->setFocus();
}

void TMaster::CreateRuntimeControls()
{
    MMWin = new TMMWindow(panVorschau);
    MMWin->setObjectName(QStringLiteral("MMWin"));
    MMWin->setGeometry(panVorschau->contentsRect());
    MMWin->OnPaint = [this](TMMWindow &) { PaintPreview(); };
    MMWin->SetWorldWidth(85);
    MMWin->SetWorldHeight(55);
    MMWin->SetTemplateWidth(85);
    MMWin->SetTemplateHeight(55);
    MMWin->SetColor(PreviewColor);
    MMWin->SetTabStop(false);
    // True to scale on the real screen: millimetres from its physical resolution.
    MMWin->SetPhysicalScale(true);
    MMWin->show();

    cbFont = new TFontComboBox(gbLayoutDetails);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    cbFont->setGeometry(shcbFont->geometry());
    connect(cbFont, &QComboBox::currentIndexChanged, this, &TMaster::cbSchriftartChange);
    // A font that went away is no choice of the user's: the card keeps its font name (and is
    // drawn in a substitute), and the picker shows what the card is drawn in.
    connect(cbFont, &TFontComboBox::FontsRefilled, this, [this] {
        if (!FDoc)
            return;
        const QScopedValueRollback updating(FUpdating, true);
        ShowDocumentFont(*cbFont, FDoc->Fontname);
    });
    cbFont->show();
    // cbFont comes first in the tab order of its group.
    SetKeyboardOrder(*this);
    SetCaptionBuddies(*this);
    NameUncaptionedControls(*this);

    const QColor face = palette().color(QPalette::Button);
    for (QWidget *w : {panEigeneDaten, panRueckseite, panLayout, panDrucken, panContainerVorschau})
        SetBackgroundColor(w, face);
}

void TMaster::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // Nothing may reach the document from here on.
    FUpdating = true;
    if (dgLayouts)
        dgLayouts->OnDrawCell = nullptr;
    if (MMWin)
        MMWin->OnPaint = nullptr;
    // What the window keeps for the next run goes to the settings store; a store that refuses
    // it is reported once for all of it, and nothing leaves the destructor this runs in.
    QString refused;
    const auto store = [&refused](const std::function<void()> &writes) {
        const QString failure = TrySettingsWrites(writes);
        if (refused.isEmpty())
            refused = failure;
    };
    if (FHelpWindow)
        store([this] { FHelpWindow->StoreDontShowAgain(); });
    FHelpWindow.reset();
    FView.reset();
    if (FDoc)
        store([this] { FDoc->SaveDefault(); });
    FDoc.reset();
    store([this] { SaveFormPosition(this, QStringLiteral("Position")); });
    if (!refused.isEmpty())
        MessageDlg(refused, TMsgDlgType::mtError, QMessageBox::Ok);
}

int TMaster::VisibleTabPosition(int index) const
{
    int position = 0;
    for (int i = 0; i < index; ++i)
        if (pcMain->isTabVisible(i))
            ++position;
    return position;
}

void TMaster::MovePreviewContainer()
{
    QWidget *page = pcMain->currentWidget();
    if (!page || panContainerVorschau->parentWidget() == page)
        return;
    panContainerVorschau->move(2000, 0);
    panContainerVorschau->setParent(page);
    PlacePageChildren(page);
    panContainerVorschau->show();
}

void TMaster::pcMainChange()
{
    if (!FDoc)
        return;
    MovePreviewContainer();
    BtnWeiter->setText(ForwardCaption(*this));
    BtnZurueck->setEnabled(VisibleTabPosition(pcMain->currentIndex()) > 0);

    switch (pcMain->currentIndex()) {
    case PageEigeneDaten:
        FHelpWindow->ShowPage(1);
        edTitel->setFocus();
        ArrangeDataPages(*this);
        gbFirmendaten->update();
        break;
    case PageRueckseite:
        FHelpWindow->ShowPage(1);
        ArrangeDataPages(*this);
        break;
    case PageLayout:
        FHelpWindow->ShowPage(2);
        dgLayouts->setFocus();
        break;
    case PageKartentyp:
        FHelpWindow->ShowPage(5);
        break;
    case PageDrucken:
        FHelpWindow->ShowPage(3);
        ShowPrinterInfo();
        ShowOffsetLabels();
        LoadPrintOffsets();
        seAnzahlChange();
        break;
    default:
        break;
    }
}

void TMaster::BtnWeiterClick()
{
    const int current = pcMain->currentIndex();
    if (current == PageDrucken) {
        PrintCards();
        return;
    }
    for (int i = current + 1; i < pcMain->count(); ++i) {
        if (pcMain->isTabVisible(i)) {
            pcMain->setCurrentIndex(i);
            return;
        }
    }
}

void TMaster::BtnZurueckClick()
{
    const int current = pcMain->currentIndex();
    if (VisibleTabPosition(current) <= 0)
        return;
    for (int i = current - 1; i >= 0; --i) {
        if (pcMain->isTabVisible(i)) {
            pcMain->setCurrentIndex(i);
            return;
        }
    }
}

void TMaster::StackGroupBoxes(QWidget *first, std::initializer_list<QWidget *> others)
{
    int y = first->y();
    if (first->isVisibleTo(first->parentWidget()))
        y += first->height() + 8;
    for (QWidget *box : others) {
        if (!box->isVisibleTo(box->parentWidget()))
            continue;
        box->move(box->x(), y);
        y = box->y() + box->height() + 8;
    }
}

void TMaster::FormResize()
{
    const int clientWidth = FCentral->width();
    const int clientHeight = FCentral->height();
    bvTop->setGeometry(0, 0, clientWidth, bvTop->height());
    const int top = bvTop->height() + 8;
    pcMain->setGeometry(8, top, clientWidth - 8 - 8, clientHeight - top - BtnWeiter->height() - 16);
    const int x = (clientWidth - BtnZurueck->width() - BtnWeiter->width() - 8) / 2;
    const int buttonTop = clientHeight - BtnZurueck->height() - 8;
    BtnZurueck->move(x, buttonTop);
    BtnWeiter->move(x + BtnZurueck->width() + 8, buttonTop);
}

void TMaster::FormActivate()
{
    if (!FFirstActivate)
        return;
    FFirstActivate = false;
    if (FFirstPlacement)
        KeepInsideWorkArea(this);
    QCoreApplication::postEvent(this, new QEvent(ShowAssistantEvent));
}

void TMaster::WMShowAssistant()
{
    if (FHelpWindow && !FHelpWindow->DontShowAgain())
        FHelpWindow->ShowNear(this);
}

bool TMaster::event(QEvent *event)
{
    if (event->type() == ShowAssistantEvent) {
        WMShowAssistant();
        return true;
    }
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // Moved to a screen of another ratio: the adverts from the pictures for that ratio, their
    // visibility as it is.
    if (event->type() == QEvent::ScreenChangeInternal && FAdvertRatio != devicePixelRatioF() &&
        !imgWerbung->pixmap().isNull())
        LoadAdvertPicture(false);
    // A Wayland compositor need not activate a new window (one without a keyboard seat never
    // does): there the first show counts as the first activation, so the assistant still
    // appears once the main window is on the screen.
    if (event->type() == QEvent::Show && !PlatformPlacesWindows())
        FormActivate();
    return TLocalizerForm::event(event);
}

bool TMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == FCentral)
            FormResize();
        else if (watched == panVorschau && MMWin)
            MMWin->setGeometry(panVorschau->contentsRect());
        else if (watched == panLayout)
            PlaceLayoutPanel();
        else if (auto *page = qobject_cast<QWidget *>(watched); page && pcMain->indexOf(page) >= 0)
            PlacePageChildren(page);
        else if (watched == panContainerVorschau)
            panVorschau->setGeometry(panContainerVorschau->rect().adjusted(12, 12, -12, -12));
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == imgWerbung || watched == imgWerbungKartentyp ||
                watched == imgWerbungRueckseite || watched == imgWerbungDrucken)) {
        imgWerbungClick();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        if (auto *memo = MemoOf(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (LimitMemoLines(memo, key->key(), MemoLimit(memo)))
                return true;
        }
    }
    return TLocalizerForm::eventFilter(watched, event);
}

void TMaster::PlacePageChildren(QWidget *page)
{
    const int height = page->height();
    for (QWidget *panel : {Panel1, panEigeneDaten, panRueckseite, panLayout, panDrucken})
        if (panel && panel->parentWidget() == page)
            panel->setGeometry(0, 0, PanelWidth, height);
    if (panContainerVorschau && panContainerVorschau->parentWidget() == page)
        panContainerVorschau->setGeometry(PanelWidth, 0, std::max(0, page->width() - PanelWidth),
                                          height);
}

void TMaster::imgWerbungClick()
{
    // OpenDocument ignores an empty address and reports no failure.
    OpenDocument(AdvertAddress(QString()));
}

void TMaster::LoadAdvertPicture(bool show)
{
    const QImage picture = LoadPageAdvert(devicePixelRatioF());
    if (picture.isNull())
        return;
    FAdvertRatio = devicePixelRatioF();
    const QPixmap pixmap = QPixmap::fromImage(picture);
    for (QLabel *advert :
         {imgWerbung, imgWerbungKartentyp, imgWerbungDrucken, imgWerbungRueckseite}) {
        advert->setPixmap(pixmap);
        if (show)
            advert->show();
    }
}

void TMaster::RefreshViews()
{
    dgLayouts->viewport()->update();
    if (MMWin)
        MMWin->viewport()->update();
}

void ArrangeDataPages(TMaster &m)
{
    const bool folded = m.Doc().Kartentyp() == 1;
    m.gbExtraText->setVisible(folded);
    m.imgWerbung->setVisible(!m.imgWerbung->pixmap().isNull() &&
                             OwnDataAdvertVisible(folded, Localizer().LanguageIndex()));
    TMaster::StackGroupBoxes(m.gbPersDaten, {m.gbExtraText, m.gbFirmendaten});
    m.gbExtraTextRueckseite->setVisible(folded);
    TMaster::StackGroupBoxes(m.gbRueckseite, {m.gbExtraTextRueckseite, m.gbLogoRueckseite});
}

QString TrySettingsWrites(const std::function<void()> &writes)
{
    try {
        writes();
    } catch (const EZettaroError &error) {
        return error.Message();
    }
    return QString();
}

bool WriteSettings(QWidget *parent, const std::function<void()> &writes)
{
    const QString refused = TrySettingsWrites(writes);
    if (refused.isEmpty())
        return true;
    MessageDlg(refused, TMsgDlgType::mtError, QMessageBox::Ok, parent);
    return false;
}
