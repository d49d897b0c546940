// The menu bar. The file, language and help operations behind the items are added with the
// menus' own unit; the items exist here so that the texts, shortcuts and the print page's
// enabling find them.

#include "FMaster.h"

#include "localisation/ulocalize.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {
QAction *NewAction(QObject *parent, const char *name, const QString &text,
                   const QKeySequence &shortcut = {})
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QString PdfPathOf(const QString &key)
{
    const QString relative = GetSectionText(QStringLiteral("PDF"), key);
    if (relative.isEmpty())
        return QString();
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(QCoreApplication::applicationDirPath()).filePath(path);
}
} // namespace

void TMaster::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    mnuDatei = bar->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuDateiNeu = NewAction(this, "mnuDateiNeu", QStringLiteral("&Neu"), QKeySequence::New);
    mnuDateiOeffnen =
        NewAction(this, "mnuDateiOeffnen", QStringLiteral("Ö&ffnen..."), QKeySequence::Open);
    mnuDateiSpeichern =
        NewAction(this, "mnuDateiSpeichern", QStringLiteral("&Speichern"), QKeySequence::Save);
    mnuDateiSpeichernUnter =
        NewAction(this, "mnuDateiSpeichernUnter", QStringLiteral("Speichern &unter..."));
    mnuDateiDrucken =
        NewAction(this, "mnuDateiDrucken", QStringLiteral("&Drucken..."), QKeySequence::Print);
    mnuDateiDrucken->setVisible(false);
    mnuDateiDruckereinrichtung =
        NewAction(this, "mnuDateiDruckereinrichtung", QStringLiteral("Drucker&einrichtung..."));
    mnuDateiDruckereinrichtung->setVisible(false);
    mnuDateiBeenden = NewAction(this, "mnuDateiBeenden", QStringLiteral("&Beenden"),
                                QKeySequence(Qt::ALT | Qt::Key_F4));
    mnuDatei->addActions({mnuDateiNeu, mnuDateiOeffnen, mnuDateiSpeichern, mnuDateiSpeichernUnter});
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("N2"));
    mnuDatei->addActions({mnuDateiDrucken, mnuDateiDruckereinrichtung});
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("N1"));
    mnuDatei->addAction(mnuDateiBeenden);

    mnuSprache = bar->addMenu(QStringLiteral("&Sprache"));
    mnuSprache->setObjectName(QStringLiteral("mnuSprache"));
    auto *languages = new QActionGroup(this);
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
    }

    auto *software = NewAction(this, "mnuOrvantaSoftware", QStringLiteral("Orvanta Software"));
    mnuWeitereVeltoVisitenkarten =
        NewAction(this, "mnuWeitereVeltoVisitenkarten", QStringLiteral("Velto Visitenkarten"));
    mnuWeitereVeltoVisitenkarten->setToolTip(QStringLiteral("WWW"));
    mnuVeltoVisitenkartenzubehoerkatalog = NewAction(this, "mnuVeltoVisitenkartenzubehoerkatalog",
                                                     QStringLiteral("Visitenkartenzubehör"));
    mnuNewsUpdates = NewAction(this, "mnuNewsUpdates", QStringLiteral("Aktuelle News und Updates"));
    for (QAction *item : {software, mnuWeitereVeltoVisitenkarten,
                          mnuVeltoVisitenkartenzubehoerkatalog, mnuNewsUpdates}) {
        item->setVisible(false);
        bar->addAction(item);
    }

    mnuHilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    mnuHilfe->setObjectName(QStringLiteral("mnuHilfe"));
    mnuAssistentBeimStartAnzeigen = NewAction(this, "mnuAssistentBeimStartAnzeigen",
                                              QStringLiteral("Assistent beim Start anzeigen"));
    mnuAssistentBeimStartAnzeigen->setCheckable(true);
    mnuAssistentBeimStartAnzeigen->setChecked(true);
    mnuAssistentanzeigen =
        NewAction(this, "mnuAssistentanzeigen", QStringLiteral("Assistent anzeigen"));
    mnuAssistentverbergen =
        NewAction(this, "mnuAssistentverbergen", QStringLiteral("Assistent verbergen"));
    mnuHilfeInfo = NewAction(this, "mnuHilfeInfo", QStringLiteral("In&fo..."));
    mnuHilfe->addAction(mnuAssistentBeimStartAnzeigen);
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N3"));
    mnuHilfe->addActions({mnuAssistentanzeigen, mnuAssistentverbergen});
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N4"));
    mnuHilfe->addSeparator()->setObjectName(QStringLiteral("N5"));
    mnuHilfe->addAction(mnuHilfeInfo);
}

void TMaster::UpdateMenuVisibility()
{
    const std::pair<const char *, const char *> items[] = {
        {"mnuWeitereVeltoVisitenkarten", "Visitenkarten"},
        {"mnuVeltoVisitenkartenzubehoerkatalog", "Zubehör"},
        {"mnuOrvantaSoftware", "Software"},
    };
    for (const auto &[name, key] : items) {
        if (auto *item = findChild<QAction *>(QString::fromLatin1(name))) {
            const QString path = PdfPathOf(QString::fromUtf8(key));
            item->setVisible(!path.isEmpty() && QFileInfo::exists(path));
        }
    }
    if (mnuNewsUpdates)
        mnuNewsUpdates->setVisible(false);
}
