#include "FMaster.h"

#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "drawing/uDefaultView.h"
#include "images/uWerbung.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uKeyboard.h"
#include "windows/uMMWindow.h"
#include "windows/uMessageBox.h"
#include "windows/uSaveFormPositionWidget.h"
#include "wizard/pages/FBackPage.h"
#include "wizard/pages/FCardTypePage.h"
#include "wizard/pages/FLayoutPage.h"
#include "wizard/pages/FOwnDataPage.h"
#include "wizard/pages/FPrintPage.h"
#include "wizard/uSettingsWrites.h"
#include "wizard/uTeamTexts.h"
#include "wizard/uWizardControls.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

using WizardDesign::PanelWidth;

namespace {
const QEvent::Type ShowAssistantEvent = QEvent::Type(QEvent::User + 1);

// The assistant's page for each page of the wizard, in page order.
constexpr int AssistantPages[] = {5, 1, 1, 2, 3};
} // namespace

// The window's own texts: the identifiers the code looks up, with their German defaults.
void TMaster::RegisterTexts()
{
    static const std::pair<const char *, const char *> texts[] = {
        {"ID_PROGRAMMNAME", "Zettaro"},
        {"Weiter", "&Weiter"},
        {"Drucken", "Dru&cken"},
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
        {"ID_LAYOUTZELLE", "Layout %d von %d"},
        {"ID_NOACROBAT", "Das Anzeigeprogramm für pdf Dateien (Adobe Acrobat Reader) wurde nicht "
                         "gefunden.#13#10Sie können es kostenlos über www.velto.example herunterladen."},
        {"ID_VORDERSEITE", "Nur auf Vorderseite"},
        {"ID_RÜCKSEITE", "Nur auf Rückseite"},
        {"ID_BEIDSEITIG", "beidseitig"},
        {"ID_SAVECHANGES", "Änderungen an %s speichern?"},
    };
    for (const auto &[id, def] : texts)
        RegisterText(QString::fromUtf8(id), QString::fromUtf8(def));
    for (const char *key : {"Software", "Visitenkarten", "Zubehör"})
        RegisterSectionText(QStringLiteral("PDF"), QString::fromUtf8(key), QString());
    TeamTexts::RegisterDefaults();
}

void TMaster::TextsApplied()
{
    FPrint->TextsApplied();
    UpdateMenuVisibility();
    // Controls without a caption of their own are named for screen readers, in the language.
    if (MMWin)
        MMWin->setAccessibleName(GetText(QStringLiteral("ID_VORSCHAU")));
    for (TWizardPage *page :
         std::initializer_list<TWizardPage *>{FCardType, FOwnData, FBack, FLayout})
        page->TextsApplied();
    // The language's own "BtnWeiter.Caption" is the caption of the other pages.
    BtnWeiter->setText(ForwardCaption());
}

TMaster::TMaster(QWidget *parent) : TLocalizerForm(parent), FContext(*this)
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QStringLiteral("Zettaro"));
    // The design font; Liberation Sans stands in for the Windows face with the same metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSize(8);
    setFont(designFont);

    EnableEnterOnButtons();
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

    BtnZurueck =
        NewButton(FCentral, "BtnZurueck", QStringLiteral("<< &Zurück"), QRect(0, 0, 90, 25));
    BtnWeiter = NewButton(FCentral, "BtnWeiter", QStringLiteral("&Weiter >>"), QRect(0, 0, 90, 25));
    connect(BtnZurueck, &QPushButton::clicked, this, &TMaster::BtnZurueckClick);
    connect(BtnWeiter, &QPushButton::clicked, this, &TMaster::BtnWeiterClick);

    FCardType = new TCardTypePage(FContext);
    FOwnData = new TOwnDataPage(FContext);
    FBack = new TBackPage(FContext);
    FLayout = new TLayoutPage(FContext);
    FPrint = new TPrintPage(FContext);
    const std::pair<TWizardPage *, const char *> pages[] = {
        {FCardType, "&Visitenkartentyp"}, {FOwnData, "&Eigene Daten"}, {FBack, "&Rückseite"},
        {FLayout, "&Layout"},            {FPrint, "Dr&ucken"},
    };
    for (const auto &[page, caption] : pages) {
        pcMain->addTab(page, QString::fromUtf8(caption));
        page->installEventFilter(this);
        connect(page, &TWizardPage::AdvertClicked, this, &TMaster::imgWerbungClick);
    }
    connect(FCardType, &TCardTypePage::KindChosen, this, &TMaster::CardKindChosen);
    connect(FCardType, &TCardTypePage::SidesChosen, this, &TMaster::CardSidesChosen);
    connect(FCardType, &TCardTypePage::SheetChosen, this, &TMaster::CardSheetChosen);
    connect(FPrint, &TPrintPage::SheetChosen, this, &TMaster::CardSheetChosen);
    for (TDataPage *page : std::initializer_list<TDataPage *>{FOwnData, FBack}) {
        connect(page, &TDataPage::TextEdited, this, &TMaster::textchange);
        connect(page, &TDataPage::LogoChanged, this, &TMaster::UpdateControls);
    }
    connect(FOwnData, &TOwnDataPage::PeopleChanged, this, &TMaster::UpdateControls);
    connect(FLayout, &TLayoutPage::LayoutApplied, this, &TMaster::SizePreview);
    connect(FPrint, &TPrintPage::ControlsEnabled, this, &TMaster::EnableFrameControls);

    CreatePreviewContainer();
    CreateMenus();
    CreatePageShortcuts();

    connect(pcMain, &QTabWidget::currentChanged, this, [this] { pcMainChange(); });
}

void TMaster::FormCreate()
{
    LoadAdvertPicture();
    FFirstActivate = true;
    setWindowTitle(GetText(QStringLiteral("ID_PROGRAMMNAME")));
    // The application's title (print jobs are named after it). Not the display name, which
    // Qt would append to every window caption.
    qApp->setProperty("ApplicationTitle", windowTitle());
    // The first-start size with the minimum height may not fit a small screen, nor a stored
    // place (another screen's, or one that left no room for the frame) this one; the window,
    // frame included, is brought into the work area (here as far as it is known before the
    // window is shown, at the first activation with its frame).
    // Where the compositor places windows (Wayland), a stored size stays as it was.
    FKeepInWorkArea =
        RestoreFormPosition(this, QStringLiteral("Position")) || PlatformPlacesWindows();
    if (FKeepInWorkArea)
        KeepInsideWorkArea(this);

    FHelpWindow = std::make_unique<THelpWindow>(this);
    FContext.HelpWindow = FHelpWindow.get();
    mnuAssistentBeimStartAnzeigen->setChecked(!FHelpWindow->DontShowAgain());

    {
        const QSignalBlocker block(pcMain);
        pcMain->setCurrentIndex(PageEigeneDaten);
    }
    FDoc = std::make_unique<TDocument>();
    FContext.Doc = FDoc.get();
    // The views follow the card from here on, whoever changes it.
    connect(FDoc.get(), &TDocument::Changed, this, &TMaster::RefreshViews);
    FDoc->LoadDefault();
    CreateRuntimeControls();
    FPrint->FillPrinterList();
    FView = std::make_unique<TMainView>();
    FContext.View = FView.get();
    FLayout->SizeLayoutGrid();
    Localizer().SelectStartLanguage();
    pcMainChange();
    UpdateControls();
    FOwnData->FocusTitle();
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
    MMWin->SetColor(PreviewBackground);
    MMWin->SetTabStop(false);
    // True to scale on the real screen: millimetres from its physical resolution.
    MMWin->SetPhysicalScale(true);
    MMWin->show();
    MMWin->setAccessibleName(GetText(QStringLiteral("ID_VORSCHAU")));

    FLayout->CreateFontPicker();
    SetKeyboardOrder();

    const QColor face = palette().color(QPalette::Button);
    for (TWizardPage *page : std::initializer_list<TWizardPage *>{FOwnData, FBack, FLayout, FPrint})
        SetBackgroundColor(page->Panel(), face);
    SetBackgroundColor(panContainerVorschau, face);
}

// Tab walks every page from the top of its panel down, left to right within a row, and then
// to "<< Zurück" and "Weiter >>"; the controls of hidden pages and groups are skipped.
void TMaster::SetKeyboardOrder()
{
    QList<QWidget *> order{pcMain->tabBar()};
    for (TWizardPage *page :
         std::initializer_list<TWizardPage *>{FCardType, FOwnData, FBack, FLayout, FPrint})
        order += page->TabOrder();
    order << BtnZurueck << BtnWeiter;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp change the page from anywhere in the
// window, not only from the tab bar, and pass the hidden back page by.
void TMaster::CreatePageShortcuts()
{
    const struct
    {
        QKeySequence keys;
        int step;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto &s : shortcuts) {
        auto *shortcut = new QShortcut(s.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int step = s.step;
        connect(shortcut, &QShortcut::activated, this, [this, step] { StepPage(step); });
    }
}

void TMaster::StepPage(int step)
{
    // While a print run has the page control switched off, the page stays.
    if (!pcMain->isEnabled())
        return;
    const int count = pcMain->count();
    int index = pcMain->currentIndex();
    for (int i = 0; i < count; ++i) {
        index = (index + step + count) % count;
        if (pcMain->isTabVisible(index) && pcMain->isTabEnabled(index))
            break;
    }
    if (index == pcMain->currentIndex())
        return;
    pcMain->setCurrentIndex(index);
    // The control that had the focus may now be hidden on the page left behind; on the tab
    // bar the focus stays, as Qt's own Ctrl+Tab keeps it.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() ||
        (focus != pcMain->tabBar() && !pcMain->widget(index)->isAncestorOf(focus)))
        FocusFirstControl(index);
}

void TMaster::FocusFirstControl(int page)
{
    const auto *wizardPage = static_cast<TWizardPage *>(pcMain->widget(page));
    for (QWidget *w : wizardPage->TabOrder()) {
        if (w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TMaster::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    // Nothing may reach the document from here on.
    FContext.Updating = true;
    if (MMWin)
        MMWin->OnPaint = nullptr;
    FContext.HelpWindow = nullptr;
    // What the window keeps for the next run goes to the settings store; a store that refuses
    // it is reported once for all of it, and nothing leaves the destructor this runs in. All of
    // it reaches the store's file in one write.
    Settings().BeginWrites();
    QString refused;
    const auto store = [&refused](const std::function<void()> &writes) {
        const QString failure = TrySettingsWrites(writes);
        if (refused.isEmpty())
            refused = failure;
    };
    if (FHelpWindow)
        store([this] { FHelpWindow->StoreDontShowAgain(); });
    FHelpWindow.reset();
    FContext.View = nullptr;
    FView.reset();
    if (FDoc)
        store([this] { FDoc->SaveDefault(); });
    FContext.Doc = nullptr;
    FDoc.reset();
    store([this] { SaveFormPosition(this, QStringLiteral("Position")); });
    const QString written = Settings().EndWrites();
    if (refused.isEmpty())
        refused = written;
    if (!refused.isEmpty())
        MessageDlg(refused, TMsgDlgType::mtError, QMessageBox::Ok);
}

// "Weiter >>", and on the print page, where the button prints, "Drucken".
QString TMaster::ForwardCaption() const
{
    if (pcMain->currentIndex() == PageDrucken)
        return GetText(QStringLiteral("Drucken"));
    return GetText(QStringLiteral("Weiter")) + QStringLiteral(" >>");
}

int TMaster::VisibleTabPosition(int index) const
{
    int position = 0;
    for (int i = 0; i < index; ++i)
        if (pcMain->isTabVisible(i))
            ++position;
    return position;
}

void TMaster::pcMainChange()
{
    if (!FDoc)
        return;
    MovePreviewContainer();
    BtnWeiter->setText(ForwardCaption());
    BtnZurueck->setEnabled(VisibleTabPosition(pcMain->currentIndex()) > 0);

    const int current = pcMain->currentIndex();
    if (current < 0 || current >= pcMain->count())
        return;
    FHelpWindow->ShowPage(AssistantPages[current]);
    static_cast<TWizardPage *>(pcMain->widget(current))->Activated();
    // "Weiter >>" turned into "Drucken" under the focus: a second Enter or Space must not
    // print. The focus goes to the print page's first control.
    if (current == PageDrucken && BtnWeiter->hasFocus())
        FocusFirstControl(current);
}

void TMaster::BtnWeiterClick()
{
    const int current = pcMain->currentIndex();
    if (current == PageDrucken) {
        FPrint->PrintCards();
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
    if (FKeepInWorkArea)
        KeepInsideWorkArea(this);
    QCoreApplication::postEvent(this, new QEvent(ShowAssistantEvent));
}

void TMaster::WMShowAssistant()
{
    if (FHelpWindow && !FHelpWindow->DontShowAgain())
        ShowAssistant();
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
        FOwnData->HasAdvertPicture())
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
        else if (watched == panContainerVorschau)
            panVorschau->setGeometry(panContainerVorschau->rect().adjusted(12, 12, -12, -12));
        else if (panContainerVorschau && watched == panContainerVorschau->parent())
            PlacePreviewContainer();
    }
    return TLocalizerForm::eventFilter(watched, event);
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
    for (TWizardPage *page :
         std::initializer_list<TWizardPage *>{FOwnData, FCardType, FPrint, FBack})
        page->ShowAdvert(pixmap, show);
}

void TMaster::RefreshViews()
{
    // The QR code options say what the changed card means for the codes.
    FOwnData->ShowQRCodeOption();
    FBack->ShowQRCodeOption();
    // The person chooser follows the list, and the fields the person the card shows.
    FOwnData->ShowPeople();
    UpdateTeamMenuItems();
    FLayout->RefreshThumbnails();
    if (MMWin)
        MMWin->viewport()->update();
    UpdateCaption();
}

// A keystroke in any text field of the own-data and back pages copies all of them.
void TMaster::textchange()
{
    if (FContext.Updating || !FDoc)
        return;
    FOwnData->StoreTexts(*FDoc);
    FBack->StoreTexts(*FDoc);
}

void TMaster::CardKindChosen(quint8 kind)
{
    FDoc->SetKartentyp(kind);
    ApplyCardFormat();
}

// The card takes the stock and the kind of card it carries; the layout list follows the kind,
// and every page shows the sheet.
void TMaster::CardSheetChosen(const TBogenlayout &sheet)
{
    FDoc->SetBogenlayout(sheet);
    ApplyCardFormat();
    UpdateControls();
}

void TMaster::CardSidesChosen(bool twoSided)
{
    SetTwoSided(twoSided);
    ApplyCardFormat();
}

void TMaster::SetTwoSided(bool twoSided)
{
    FDoc->SetMitRueckseite(twoSided);
    pcMain->setTabVisible(PageRueckseite, twoSided);
    // Qt's Ctrl+Tab skips disabled tabs but not hidden ones.
    pcMain->setTabEnabled(PageRueckseite, twoSided);
    FLayout->ShowBackOptions(twoSided);
    FPrint->ShowSides(twoSided);
}

// The layouts that suit the card's kind and sides, the current one applied again.
void TMaster::ApplyCardFormat()
{
    FLayout->ReloadLayoutList();
    FLayout->ApplySelectedLayout();
}

// The frame's part of the controls a print run switches off: the way off the print page and
// the file items.
void TMaster::EnableFrameControls(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{BtnWeiter, pcMain})
        w->setEnabled(enabled);
    // "<< Zurück" stays off on the first visible page, whatever page the run started from.
    BtnZurueck->setEnabled(enabled && VisibleTabPosition(pcMain->currentIndex()) > 0);
    for (QAction *a :
         {mnuDateiNeu, mnuDateiOeffnen, mnuDateiSpeichern, mnuDateiSpeichernUnter, mnuDateiBeenden})
        a->setEnabled(enabled);
    for (QAction *a : {mnuDateiVCardUebernehmen, mnuDateiPersonenliste})
        a->setEnabled(enabled);
    UpdateTeamMenuItems();
}

void TMaster::UpdateControls()
{
    FContext.Updating = true;
    const auto done = qScopeGuard([this] { FContext.Updating = false; });

    FCardType->UpdateControls();
    // What depends on the card's kind and sides follows the card.
    FDoc->SetKartentyp(FDoc->Kartentyp());
    SetTwoSided(FDoc->MitRueckseite());
    FLayout->ReloadLayoutList();

    FOwnData->UpdateControls();
    FBack->UpdateControls();
    FLayout->UpdateControls();
    FPrint->UpdateControls();

    UpdateCaption();
}

// The program, the card's file and, while the card holds changes not saved, a "*".
void TMaster::UpdateCaption()
{
    QString caption = GetText(QStringLiteral("ID_PROGRAMMNAME"));
    if (!FDoc->FileName().isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(FDoc->FileName()).fileName();
    if (FDoc->Modified())
        caption += u'*';
    setWindowTitle(caption);
}

void TMaster::closeEvent(QCloseEvent *event)
{
    if (FDoc && !SaveQuestion()) {
        event->ignore();
        return;
    }
    TLocalizerForm::closeEvent(event);
}
