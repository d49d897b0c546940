// The menu bar: file operations on card data files, the language of the interface, the
// product documents beside the program, the assistant and the about box.

#include "FMaster.h"


#include "base/ZettaroError.h"
#include "base/uUserInteraction.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "settings/uHMRegistry.h"
#include "windows/FHelpWindow.h"
#include "windows/uMessageBox.h"
#include "windows/uStartbildInfoFenster.h"
#include "images/uWerbung.h"
#include "wizard/pages/FOwnDataPage.h"
#include "wizard/pages/FPrintPage.h"
#include "wizard/uCardFileCommands.h"
#include "wizard/uSettingsWrites.h"
#include "wizard/uTeamTexts.h"
#include "wizard/uWizardControls.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Where the news item leads; the item itself is never shown.
const QString NewsAddress = QStringLiteral("https://www.velto.example/news");
// A path that names no file, for keys the language leaves empty.
const QString NoPdfPath = QStringLiteral("xxyyxxxyyyxx.ccccc");

// The desktop's keys for a standard action; where the platform names none (a plain X11 or
// offscreen session knows no Save as, for one), the ones most desktops use.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const QKeySequence &usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << usual;
    return keys;
}

QString PdfText(const QString &key)
{
    return GetSectionText(QStringLiteral("pdf"), key);
}

// The language data write the relative path with backslashes.
QString Slashed(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Where the product documents may lie, in the order they are looked for: beside the program
// (as they always have), then in the data folders of an installed program: the user's and the
// system's XDG data folders, the one beside the program's prefix (an installation moved
// elsewhere), and the one the program was built for.
QStringList ProductDocumentFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/zettaro");
#ifdef ZETTARO_RELATIVE_DATA_DIR
    folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                               QStringLiteral(ZETTARO_RELATIVE_DATA_DIR));
#endif
#ifdef ZETTARO_DATA_DIR
    folders << QStringLiteral(ZETTARO_DATA_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

// The first folder that holds the document; the program's folder when none does, so that a
// missing document is reported where it was looked for first.
QString FindProductDocument(const QString &relative)
{
    const QString path = Slashed(relative);
    const QStringList folders = ProductDocumentFolders();
    for (const QString &folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + path;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return folders.constFirst() + QLatin1Char('/') + path;
}

const QString PdfKeyVisitenkarten = QStringLiteral("Visitenkarten");
const QString PdfKeyZubehoer = QStringLiteral("Zubehör");
const QString PdfKeySoftware = QStringLiteral("Software");
} // namespace

void TMaster::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *mnuDatei = bar->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuDateiNeu =
        NewAction(this, "mnuDateiNeu", QStringLiteral("&Neu"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuDateiOeffnen = NewAction(this, "mnuDateiOeffnen", QStringLiteral("Ö&ffnen..."),
                                QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuDateiSpeichern = NewAction(this, "mnuDateiSpeichern", QStringLiteral("&Speichern"),
                                  QKeySequence(Qt::CTRL | Qt::Key_S));
    // Where the items have no key of their own, the desktop's usual ones: Save as and, beside
    // Alt+F4, Quit (Ctrl+Shift+S and Ctrl+Q on most desktops).
    mnuDateiSpeichernUnter =
        NewAction(this, "mnuDateiSpeichernUnter", QStringLiteral("Speichern &unter..."));
    mnuDateiSpeichernUnter->setShortcuts(
        StandardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    QAction *mnuDateiDrucken = NewAction(this, "mnuDateiDrucken", QStringLiteral("&Drucken..."),
                                         QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuDateiDrucken->setVisible(false);
    QAction *mnuDateiDruckereinrichtung =
        NewAction(this, "mnuDateiDruckereinrichtung", QStringLiteral("Drucker&einrichtung..."));
    mnuDateiDruckereinrichtung->setVisible(false);
    mnuDateiBeenden = NewAction(this, "mnuDateiBeenden", QStringLiteral("&Beenden"),
                                QKeySequence(Qt::ALT | Qt::Key_F4));
    {
        QList<QKeySequence> keys{mnuDateiBeenden->shortcut()};
        for (const QKeySequence &key :
             StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)))
            if (!keys.contains(key))
                keys << key;
        mnuDateiBeenden->setShortcuts(keys);
    }
    // The card's contact on its own, for an address book or a mail signature.
    mnuDateiAlsVCardSpeichern =
        NewAction(this, "mnuDateiAlsVCardSpeichern", QStringLiteral("Als vCard speichern…"));
    mnuDatei->addActions({mnuDateiNeu, mnuDateiOeffnen, mnuDateiSpeichern, mnuDateiSpeichernUnter,
                          mnuDateiAlsVCardSpeichern});
    CreateTeamMenuItems(mnuDatei);
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("N2"));
    mnuDatei->addActions({mnuDateiDrucken, mnuDateiDruckereinrichtung});
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("N1"));
    mnuDatei->addAction(mnuDateiBeenden);

    connect(mnuDateiNeu, &QAction::triggered, this, &TMaster::mnuDateiNeuClick);
    connect(mnuDateiOeffnen, &QAction::triggered, this, &TMaster::mnuDateiOeffnenClick);
    connect(mnuDateiSpeichern, &QAction::triggered, this, &TMaster::mnuDateiSpeichernClick);
    connect(mnuDateiSpeichernUnter, &QAction::triggered, this,
            &TMaster::mnuDateiSpeichernUnterClick);
    connect(mnuDateiAlsVCardSpeichern, &QAction::triggered, this,
            &TMaster::mnuDateiAlsVCardSpeichernClick);
    connect(mnuDateiDrucken, &QAction::triggered, this, &TMaster::mnuDateiDruckenClick);
    connect(mnuDateiDruckereinrichtung, &QAction::triggered, this,
            &TMaster::mnuDateiDruckereinrichtungClick);
    connect(mnuDateiBeenden, &QAction::triggered, this, &TMaster::mnuDateiBeendenClick);

    // The toolkit drops the shortcut of a hidden action; the print item stays hidden, yet its
    // Ctrl+P starts the print run from every page while the item is enabled.
    auto *printShortcut = new QShortcut(mnuDateiDrucken->shortcut(), this);
    printShortcut->setObjectName(QStringLiteral("mnuDateiDruckenShortcut"));
    printShortcut->setContext(Qt::WindowShortcut);
    // The item is never disabled (a hidden action reports itself disabled, so its state is no
    // guide here).
    connect(printShortcut, &QShortcut::activated, mnuDateiDrucken, &QAction::trigger);

    mnuSprache = bar->addMenu(QStringLiteral("&Sprache"));
    mnuSprache->setObjectName(QStringLiteral("mnuSprache"));
    auto *languages = new QActionGroup(this);
    languages->setObjectName(QStringLiteral("mnuSpracheGroup"));
    static const std::pair<const char *, const char *> languageItems[] = {
        {"mnuSpracheDeu", "Deutsch"},     {"mnuSpracheEng", "Englisch"},
        {"mnuSpracheFra", "Französisch"}, {"mnuSpracheIta", "Italienisch"},
        {"mnuSpracheSpa", "Spanisch"},    {"mnuSprachePor", "Portugisisch"},
        {"mnuSpracheNed", "Holländisch"}, {"mnuSpracheUng", "Ungarisch"},
        {"mnuSpracheCze", "Tschechisch"}, {"mnuSpracheSlk", "Slowakisch"},
    };
    int tag = 0;
    for (const auto &[name, caption] : languageItems) {
        QAction *item = NewAction(this, name, QString::fromUtf8(caption));
        item->setCheckable(true);
        item->setData(tag++);
        languages->addAction(item);
        mnuSprache->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { mnuSpracheClick(item); });
    }

    mnuOrvantaSoftware = NewAction(this, "mnuOrvantaSoftware", QStringLiteral("Orvanta Software"));
    mnuWeitereVeltoVisitenkarten =
        NewAction(this, "mnuWeitereVeltoVisitenkarten", QStringLiteral("Velto Visitenkarten"));
    mnuWeitereVeltoVisitenkarten->setToolTip(QStringLiteral("WWW"));
    mnuVeltoVisitenkartenzubehoerkatalog = NewAction(this, "mnuVeltoVisitenkartenzubehoerkatalog",
                                                     QStringLiteral("Visitenkartenzubehör"));
    mnuNewsUpdates = NewAction(this, "mnuNewsUpdates", QStringLiteral("Aktuelle News und Updates"));
    for (QAction *item : {mnuOrvantaSoftware, mnuWeitereVeltoVisitenkarten,
                          mnuVeltoVisitenkartenzubehoerkatalog, mnuNewsUpdates}) {
        item->setVisible(false);
        bar->addAction(item);
    }
    connect(mnuOrvantaSoftware, &QAction::triggered, this, &TMaster::mnuOrvantaSoftwareClick);
    connect(mnuWeitereVeltoVisitenkarten, &QAction::triggered, this,
            &TMaster::mnuWeitereVeltoVisitenkartenClick);
    connect(mnuVeltoVisitenkartenzubehoerkatalog, &QAction::triggered, this,
            &TMaster::mnuVeltoVisitenkartenzubehoerkatalogClick);
    connect(mnuNewsUpdates, &QAction::triggered, this, &TMaster::mnuNewsUpdatesClick);

    QMenu *mnuHilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    mnuHilfe->setObjectName(QStringLiteral("mnuHilfe"));
    mnuAssistentBeimStartAnzeigen = NewAction(this, "mnuAssistentBeimStartAnzeigen",
                                              QStringLiteral("Assistent beim Start anzeigen"));
    mnuAssistentBeimStartAnzeigen->setCheckable(true);
    mnuAssistentBeimStartAnzeigen->setChecked(true);
    mnuAssistentanzeigen =
        NewAction(this, "mnuAssistentanzeigen", QStringLiteral("Assistent anzeigen"));
    mnuAssistentverbergen =
        NewAction(this, "mnuAssistentverbergen", QStringLiteral("Assistent verbergen"));
    // The toolkit's help file items of old; kept hidden and without action.
    QAction *Inhalt1 = NewAction(this, "Inhalt1", QStringLiteral("&Inhalt"));
    QAction *Suchen1 = NewAction(this, "Suchen1", QStringLiteral("&Suchen..."));
    QAction *Hilfebenutzen1 = NewAction(this, "Hilfebenutzen1", QStringLiteral("&Hilfe benutzen"));
    QAction *mnuHilfeInfo = NewAction(this, "mnuHilfeInfo", QStringLiteral("In&fo..."));
    mnuHilfe->addAction(mnuAssistentBeimStartAnzeigen);
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N3"));
    mnuHilfe->addActions({mnuAssistentanzeigen, mnuAssistentverbergen});
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N4"));
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N5"));
    for (QAction *item : {Inhalt1, Suchen1, Hilfebenutzen1}) {
        item->setVisible(false);
        mnuHilfe->addAction(item);
    }
    mnuHilfe->addAction(mnuHilfeInfo);

    connect(mnuHilfe, &QMenu::aboutToShow, this, &TMaster::mnuHilfeClick);
    // The check follows the click of the handler, not the toolkit's own toggle.
    connect(mnuAssistentBeimStartAnzeigen, &QAction::triggered, this,
            &TMaster::mnuAssistentBeimStartAnzeigenClick);
    connect(mnuAssistentanzeigen, &QAction::triggered, this, &TMaster::mnuAssistentanzeigenClick);
    connect(mnuAssistentverbergen, &QAction::triggered, this, &TMaster::mnuAssistentverbergenClick);
    connect(mnuHilfeInfo, &QAction::triggered, this, &TMaster::mnuHilfeInfoClick);
}

// After every application of texts: the product documents of the new language, and the check
// mark on the language actually loaded.
void TMaster::UpdateMenuVisibility()
{
    const std::pair<QAction *, QString> items[] = {
        {mnuWeitereVeltoVisitenkarten, PdfKeyVisitenkarten},
        {mnuVeltoVisitenkartenzubehoerkatalog, PdfKeyZubehoer},
        {mnuOrvantaSoftware, PdfKeySoftware},
    };
    for (const auto &[item, key] : items) {
        if (item)
            item->setVisible(!PdfText(key).isEmpty() && QFileInfo(PdfPath(key)).isFile());
    }
    if (mnuNewsUpdates)
        mnuNewsUpdates->setVisible(false);

    CheckLanguageItem(Localizer().LanguageIndex());
    UpdateTeamMenuItems();
}

void TMaster::CheckLanguageItem(int index)
{
    if (!mnuSprache)
        return;
    for (QAction *item : mnuSprache->actions()) {
        if (item->isCheckable() && item->data().toInt() == index)
            item->setChecked(true);
    }
}

QString TMaster::PdfPath(const QString &key)
{
    const QString text = PdfText(key);
    return text.isEmpty() ? NoPdfPath : FindProductDocument(text);
}

bool TMaster::SaveQuestion()
{
    if (!FDoc->Modified())
        return true;
    // A card with a file is asked about by the file's name.
    const QString question =
        FDoc->FileName().isEmpty()
            ? GetText(QStringLiteral("ID_SAVE"))
            : TextFormat::SafeFormat(GetText(QStringLiteral("ID_SAVECHANGES")),
                                     {TFormatArg(QFileInfo(FDoc->FileName()).fileName())});
    switch (MessageDlg(question, TMsgDlgType::mtConfirmation,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this)) {
    case QMessageBox::Yes: {
        const bool saved = CardFileCommands::Save(*FDoc, this);
        UpdateCaption();
        return saved;
    }
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TMaster::mnuDateiNeuClick()
{
    if (!SaveQuestion())
        return;
    FDoc->Clear();
    UpdateControls();
}

void TMaster::mnuDateiOeffnenClick()
{
    if (!SaveQuestion())
        return;
    if (CardFileCommands::Open(*FDoc, this))
        UpdateControls();
}

void TMaster::mnuDateiSpeichernClick()
{
    CardFileCommands::Save(*FDoc, this);
    // Also after a cancel: the caption shows the file name in either case.
    UpdateControls();
}

void TMaster::mnuDateiSpeichernUnterClick()
{
    CardFileCommands::SaveAs(*FDoc, this);
    UpdateControls();
}

void TMaster::mnuDateiAlsVCardSpeichernClick()
{
    // Only a file of its own: the card keeps its file name and modified mark.
    CardFileCommands::SaveVCard(*FDoc, this);
}

void TMaster::CreateTeamMenuItems(QMenu *file)
{
    file->addSeparator()->setObjectName(QStringLiteral("NTeam"));
    mnuDateiVCardUebernehmen = NewAction(this, "mnuDateiVCardUebernehmen",
                                         TeamTexts::Text("ID_MNUVCARDUEBERNEHMEN"));
    mnuDateiPersonenliste =
        NewAction(this, "mnuDateiPersonenliste", TeamTexts::Text("ID_MNUPERSONENLISTE"));
    mnuDateiPersonenlisteEntfernen = NewAction(this, "mnuDateiPersonenlisteEntfernen",
                                               TeamTexts::Text("ID_MNULISTEENTFERNEN"));
    mnuDateiPersonenlisteEntfernen->setEnabled(false);
    file->addActions(
        {mnuDateiVCardUebernehmen, mnuDateiPersonenliste, mnuDateiPersonenlisteEntfernen});
    connect(mnuDateiVCardUebernehmen, &QAction::triggered, this,
            &TMaster::mnuDateiVCardUebernehmenClick);
    connect(mnuDateiPersonenliste, &QAction::triggered, this,
            &TMaster::mnuDateiPersonenlisteClick);
    connect(mnuDateiPersonenlisteEntfernen, &QAction::triggered, this,
            &TMaster::mnuDateiPersonenlisteEntfernenClick);
}

// The items' texts are the team's own: put on at every language; the removal is offered while
// the card has a list (and no print run holds the file items).
void TMaster::UpdateTeamMenuItems()
{
    if (!mnuDateiVCardUebernehmen)
        return;
    mnuDateiVCardUebernehmen->setText(TeamTexts::Text("ID_MNUVCARDUEBERNEHMEN"));
    mnuDateiPersonenliste->setText(TeamTexts::Text("ID_MNUPERSONENLISTE"));
    mnuDateiPersonenlisteEntfernen->setText(TeamTexts::Text("ID_MNULISTEENTFERNEN"));
    mnuDateiPersonenlisteEntfernen->setEnabled(FDoc && !FDoc->People().isEmpty() &&
                                               mnuDateiPersonenliste->isEnabled());
}

// The own-data page's commands, as its buttons run them.
void TMaster::mnuDateiVCardUebernehmenClick()
{
    FOwnData->BtnVCardUebernehmenClick();
}

void TMaster::mnuDateiPersonenlisteClick()
{
    FOwnData->BtnPersonenlisteClick();
}

void TMaster::mnuDateiPersonenlisteEntfernenClick()
{
    FOwnData->BtnPersonenlisteEntfernenClick();
}

void TMaster::mnuDateiDruckenClick()
{
    FPrint->PrintCards();
}

void TMaster::mnuDateiDruckereinrichtungClick()
{
    FPrint->BtnEigenschaftenClick();
}

void TMaster::mnuDateiBeendenClick()
{
    close();
}

void TMaster::mnuSpracheClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item || !item->isCheckable() ||
        item->objectName().compare(QStringLiteral("mnuSprache"), Qt::CaseInsensitive) == 0)
        return;
    const int tag = item->data().toInt();
    const int previous = Localizer().LanguageIndex();
    try {
        Localizer().SwitchLanguage(tag);
    } catch (const EZettaroError &error) {
        // The toolkit has already moved the check mark; it goes back to the language that
        // was in use.
        CheckLanguageItem(previous);
        MessageDlg(error.Message(), TMsgDlgType::mtError, QMessageBox::Ok, this);
        return;
    }
    if (Localizer().LanguageIndex() != tag) {
        // The program does not hold this language: nothing was switched.
        CheckLanguageItem(previous);
        return;
    }
    item->setChecked(true);
    // The language is in use even when the store refuses to keep it for the next start.
    WriteSettings(this,
                  [tag] { Settings().WriteInteger(QString(), QStringLiteral("Sprache"), tag); });
    UpdateControls();
}

void TMaster::mnuHilfeClick()
{
    const bool shown = FHelpWindow->isVisible();
    mnuAssistentanzeigen->setEnabled(!shown);
    mnuAssistentverbergen->setEnabled(shown);
    mnuAssistentBeimStartAnzeigen->setChecked(!FHelpWindow->DontShowAgain());
}

void TMaster::mnuAssistentBeimStartAnzeigenClick()
{
    // A checkable action has toggled itself before this runs.
    const bool show = mnuAssistentBeimStartAnzeigen->isChecked();
    WriteSettings(this, [this, show] { FHelpWindow->SetDontShowAgain(!show); });
    if (show)
        ShowAssistant();
}

void TMaster::mnuAssistentanzeigenClick()
{
    if (!FHelpWindow->isVisible())
        ShowAssistant();
}

void TMaster::mnuAssistentverbergenClick()
{
    if (FHelpWindow->isVisible())
        FHelpWindow->hide();
}

void TMaster::mnuHilfeInfoClick()
{
    ShowAboutBox();
}

void TMaster::OpenPdfOfKey(const QString &key)
{
    const QString text = PdfText(key);
    if (text.isEmpty())
        return;
    OpenPdf(FindProductDocument(text));
}

void TMaster::mnuWeitereVeltoVisitenkartenClick()
{
    OpenPdfOfKey(PdfKeyVisitenkarten);
}

void TMaster::mnuVeltoVisitenkartenzubehoerkatalogClick()
{
    OpenPdfOfKey(PdfKeyZubehoer);
}

void TMaster::mnuOrvantaSoftwareClick()
{
    OpenPdfOfKey(PdfKeySoftware);
}

void TMaster::mnuNewsUpdatesClick()
{
    OpenDocument(NewsAddress);
}

void TMaster::OpenPdf(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        MessageDlg(FormatText(QStringLiteral("ID_FILENOTFOUND"), {path}), TMsgDlgType::mtError,
                   QMessageBox::Ok, this);
        return;
    }
    if (!TryOpenDocument(path))
        MessageDlg(GetText(QStringLiteral("ID_NOACROBAT")), TMsgDlgType::mtError, QMessageBox::Ok,
                   this);
}

// The card file the program was started with ("zettaro CARD.ztr", which is how the desktop
// opens a card file); empty when there is none. The localiser's "/RESWRITE" and options are no
// file names; a desktop that hands over a file address gets its local path.
QString CommandLineCardFile(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg.isEmpty() || arg.startsWith(QLatin1Char('-')) ||
            arg.compare(QStringLiteral("/RESWRITE"), Qt::CaseInsensitive) == 0)
            continue;
        if (arg.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
            const QUrl url(arg);
            if (url.isLocalFile())
                return url.toLocalFile();
            continue;
        }
        return QFileInfo(arg).absoluteFilePath();
    }
    return QString();
}

// Loads a card file into the wizard as File > Open does once its dialog has chosen the file. A
// file the user named himself is not dropped in silence: a missing one and one that holds no
// card are reported, and the card shown before stays.
bool OpenCardFile(TMaster &master, const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        MessageDlg(master.FormatText(QStringLiteral("ID_FILENOTFOUND"), {path}),
                   TMsgDlgType::mtError, QMessageBox::Ok, &master);
        return false;
    }
    if (!master.Doc().ReadFromFile(path)) {
        MessageDlg(master.FormatText(QStringLiteral("ID_NOCARDFILE"), {path}), TMsgDlgType::mtError,
                   QMessageBox::Ok, &master);
        return false;
    }
    master.UpdateControls();
    return true;
}
