// Every language resource the program carries, held against the German one: the same sections
// and keys in the same order, the same placeholders, well-formed escapes and accelerators, a
// sample card that fits its fields, and the assistant's pictures. On the wizard: switching to a
// language puts its texts on every window, and no caption is wider than its control.
//
// The rows cover all ten languages, and the program carries every one of them: a dropped
// resource fails here.

#include "WizardTestSupport.h"

#include "base/uFormat.h"
#include "base/uResources.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "windows/FHelpWindow.h"
#include "windows/Velto_Infofenster_Zettaro.h"
#include "windows/uMessageBox.h"
#include "wizard/FCalibrationDialog.h"
#include "wizard/FSheetDialog.h"
#include "wizard/uPeopleDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QMessageBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr int GermanResource = 100;
const QString LangType = QStringLiteral("LANG");

// ---------------------------------------------------------------------------------------------
// The resource as written: sections and keys in file order, duplicates kept, and whatever is
// wrong with the encoding or the line ends.

struct TEntry
{
    QString Key;
    QString Value;
};

struct TSection
{
    QString Name;
    std::vector<TEntry> Entries;
};

struct TRawLanguage
{
    std::vector<TSection> Sections;
    QStringList Problems; // encoding, line ends, lines outside any section, lines without "="

    const TEntry *Find(const QString &section, const QString &key) const
    {
        for (const TSection &s : Sections)
            if (s.Name.compare(section, Qt::CaseInsensitive) == 0)
                for (const TEntry &e : s.Entries)
                    if (e.Key.compare(key, Qt::CaseInsensitive) == 0)
                        return &e;
        return nullptr;
    }
};

TRawLanguage ParseLanguage(const QByteArray &bytes)
{
    TRawLanguage lang;
    if (!bytes.startsWith(QByteArray("\xFF\xFE", 2)))
        lang.Problems << QStringLiteral("does not begin with the byte-order mark FF FE");
    if (bytes.size() % 2 != 0)
        lang.Problems << QStringLiteral("odd number of bytes: not UTF-16");
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i)
        text.append(QChar(char16_t(uchar(bytes[2 + 2 * i]) | (uchar(bytes[3 + 2 * i]) << 8))));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            lang.Problems << QStringLiteral("unpaired surrogate at character %1").arg(i);
        if (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()))
            lang.Problems << QStringLiteral("unpaired surrogate at character %1").arg(i);
        if (c == u'\uFEFF')
            lang.Problems << QStringLiteral("second byte-order mark at character %1").arg(i);
    }
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        lang.Problems << QStringLiteral("the last line does not end with CR LF");
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const QString where = QStringLiteral("line %1").arg(n + 1);
        if (line.contains(u'\r') || line.contains(u'\n'))
            lang.Problems << where + QStringLiteral(": a line end that is not CR LF");
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                lang.Problems << where + QStringLiteral(": broken section line");
            lang.Sections.push_back({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (lang.Sections.empty())
            lang.Problems << where + QStringLiteral(": outside any section");
        else if (eq < 0)
            lang.Problems << where + QStringLiteral(": no \"=\" (a value broken over lines?)");
        else
            lang.Sections.back().Entries.push_back({line.left(eq), line.mid(eq + 1)});
    }
    return lang;
}

TRawLanguage LoadResource(int id)
{
    return ParseLanguage(Resources::ReadResource(LangType, id));
}

const TRawLanguage &German()
{
    static const TRawLanguage german = LoadResource(GermanResource);
    return german;
}

std::string Lines(const QStringList &lines)
{
    return lines.isEmpty() ? std::string()
                           : ("\n  " + lines.join(QStringLiteral("\n  "))).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Placeholders and escapes.

// The placeholders of a text in order, as the formatter reads them; a "%" that starts no
// placeholder is listed as "%?" so that it shows up against the German text.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression spec(QStringLiteral(
        "\\G%(?:(?:\\d+|\\*):)?-?(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*))?[dDuUxXfFnNeEgGsS]"));
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        const QRegularExpressionMatch m = spec.match(text, i);
        if (m.hasMatch()) {
            found << m.captured().toLower();
            i += m.capturedLength() - 1;
        } else {
            found << QStringLiteral("%?");
        }
    }
    return found;
}

// Arguments of the types the placeholders ask for, as the program passes them.
TFormatArgs ArgumentsFor(const QStringList &placeholders)
{
    TFormatArgs args;
    for (const QString &p : placeholders) {
        const QChar type = p.back();
        if (type == u's')
            args.emplace_back(QStringLiteral("x"));
        else if (QStringLiteral("fneg").contains(type))
            args.emplace_back(1.5);
        else
            args.emplace_back(qlonglong(7));
    }
    return args;
}

// What is wrong with the escapes of a value: "#" and digits other than "#13" or "#10", and
// carriage returns and line feeds that do not make CR LF pairs.
QStringList EscapeProblems(const QString &value)
{
    QStringList problems;
    QString breaks; // 'r' and 'n' in order
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'#' || i + 1 >= value.size() || !value[i + 1].isDigit())
            continue;
        const QString code = value.mid(i, 3);
        if (code == QStringLiteral("#13"))
            breaks += u'r';
        else if (code == QStringLiteral("#10"))
            breaks += u'n';
        else
            problems << QStringLiteral("unknown escape at %1").arg(i);
        i += 2;
    }
    if (!breaks.isEmpty() && breaks != QStringLiteral("rn").repeated(breaks.size() / 2))
        problems << QStringLiteral("#13 and #10 do not pair up as #13#10");
    return problems;
}

int LineBreaks(const QString &value)
{
    return value.count(QStringLiteral("#13#10"));
}

// Accelerator marks: single "&" (a doubled "&&" is a literal ampersand).
int Mnemonics(const QString &value)
{
    int n = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&')
            continue;
        if (i + 1 < value.size() && value[i + 1] == u'&')
            ++i;
        else
            ++n;
    }
    return n;
}

bool IsComponentKey(const QString &key)
{
    return key.contains(u'.');
}

// ---------------------------------------------------------------------------------------------
// Rows: one per language.

struct LanguageRow
{
    const char *name;
    int index;
};

void PrintTo(const LanguageRow &row, std::ostream *os)
{
    *os << row.name;
}

const LanguageRow AllLanguages[] = {
    {"German", 0},     {"English", 1}, {"French", 2},    {"Italian", 3}, {"Spanish", 4},
    {"Portuguese", 5}, {"Dutch", 6},   {"Hungarian", 7}, {"Czech", 8},   {"Slovak", 9},
};

std::string RowName(const ::testing::TestParamInfo<LanguageRow> &info)
{
    return info.param.name;
}

bool Carried(const LanguageRow &row)
{
    return Resources::ResourceExists(LangType, GermanResource + row.index);
}

class LanguageResource : public ::testing::TestWithParam<LanguageRow>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Carried(GetParam())) << GetParam().name << " is not carried by the program";
        FLang = LoadResource(GermanResource + GetParam().index);
    }

    TRawLanguage FLang;
};

TEST_P(LanguageResource, IsUtf16WithByteOrderMarkAndCrLf)
{
    EXPECT_TRUE(FLang.Problems.isEmpty()) << Lines(FLang.Problems);
}

// The same sections and keys in the same order as the German resource, each key once.
TEST_P(LanguageResource, HasExactlyTheGermanKeys)
{
    const auto keyList = [](const TRawLanguage &lang) {
        QStringList keys;
        for (const TSection &s : lang.Sections) {
            keys << QLatin1Char('[') + s.Name + QLatin1Char(']');
            for (const TEntry &e : s.Entries)
                keys << s.Name + QLatin1Char('/') + e.Key;
        }
        return keys;
    };
    const QStringList german = keyList(German());
    const QStringList mine = keyList(FLang);
    QStringList problems;
    for (const QString &k : german)
        if (!mine.contains(k))
            problems << QStringLiteral("missing: ") + k;
    for (const QString &k : mine)
        if (!german.contains(k))
            problems << QStringLiteral("not in German: ") + k;
    for (const QString &k : mine)
        if (mine.count(k) > 1 && !problems.contains(QStringLiteral("twice: ") + k))
            problems << QStringLiteral("twice: ") + k;
    if (problems.isEmpty()) {
        for (int i = 0; i < german.size(); ++i)
            if (german[i] != mine[i]) {
                problems << QStringLiteral(
                                "order differs from German at entry %1: %2 instead of %3")
                                .arg(i + 1)
                                .arg(mine[i], german[i]);
                break;
            }
    }
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// A translation formats with the arguments the program passes, or it shows its raw "%d".
TEST_P(LanguageResource, KeepsTheGermanPlaceholders)
{
    QStringList problems;
    for (const TSection &s : German().Sections)
        for (const TEntry &g : s.Entries) {
            const TEntry *t = FLang.Find(s.Name, g.Key);
            if (!t)
                continue;
            const QStringList expected = Placeholders(g.Value);
            const QStringList actual = Placeholders(t->Value);
            const QString where = s.Name + QLatin1Char('/') + g.Key;
            if (expected != actual) {
                problems << QStringLiteral("%1: placeholders %2, German has %3")
                                .arg(where, actual.join(u' '), expected.join(u' '));
                continue;
            }
            if (!expected.isEmpty() &&
                !TextFormat::TryFormat(TLocalizer::UnescapeText(t->Value), ArgumentsFor(expected)))
                problems << where + QStringLiteral(": does not format");
        }
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// Escapes are "#13#10" line breaks only; a caption gets no line break and no stray blank the
// German one lacks, and keeps exactly as many accelerator marks.
TEST_P(LanguageResource, EscapesAndAcceleratorsAreWellFormed)
{
    QStringList problems;
    for (const TSection &s : German().Sections)
        for (const TEntry &g : s.Entries) {
            const TEntry *t = FLang.Find(s.Name, g.Key);
            if (!t)
                continue;
            const QString where = s.Name + QLatin1Char('/') + g.Key + QStringLiteral(": ");
            for (const QString &p : EscapeProblems(t->Value))
                problems << where + p;
            if (IsComponentKey(g.Key) && LineBreaks(t->Value) != LineBreaks(g.Value))
                problems << where + QStringLiteral("%1 line breaks, German has %2")
                                        .arg(LineBreaks(t->Value))
                                        .arg(LineBreaks(g.Value));
            if (Mnemonics(t->Value) != Mnemonics(g.Value))
                problems << where + QStringLiteral("%1 accelerator marks, German has %2")
                                        .arg(Mnemonics(t->Value))
                                        .arg(Mnemonics(g.Value));
            const bool germanPadded = g.Value != g.Value.trimmed();
            if (!germanPadded && t->Value != t->Value.trimmed())
                problems << where + QStringLiteral("blanks at the start or end");
            if (!g.Value.isEmpty() && t->Value.trimmed().isEmpty() &&
                !(s.Name == QStringLiteral("PDF") && g.Key == QStringLiteral("Software")))
                problems << where + QStringLiteral("empty");
        }
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// The sample card a new card starts with fits the memos' line limits, and its addresses lead
// nowhere real; the brochures are the shared files, the software one is optional.
TEST_P(LanguageResource, SampleCardAndBrochuresAreSound)
{
    struct Field
    {
        const char *key;
        int maxLines;
    };
    QStringList problems;
    for (const Field f : {Field{"Titel", 1}, Field{"Name", 1}, Field{"Beruf", 3},
                          Field{"Adresse", 6}, Field{"TelefonFax", 10}}) {
        const TEntry *e = FLang.Find(QStringLiteral("Adresse"), QString::fromLatin1(f.key));
        if (!e)
            continue;
        const int lines = LineBreaks(e->Value) + 1;
        if (lines > f.maxLines)
            problems << QStringLiteral("Adresse/%1: %2 lines, the field takes %3")
                            .arg(QLatin1String(f.key))
                            .arg(lines)
                            .arg(f.maxLines);
        static const QRegularExpression domain(
            QStringLiteral("(?:@|www\\.)([A-Za-z0-9.-]+[A-Za-z0-9])"));
        for (const auto &m : domain.globalMatch(e->Value))
            if (!m.captured(1).endsWith(QStringLiteral(".example")))
                problems << QStringLiteral("Adresse/%1: %2 is not an .example domain")
                                .arg(QLatin1String(f.key), m.captured(1));
    }
    for (const char *key : {"Visitenkarten", "Zubehör"}) {
        const QString k = QString::fromUtf8(key);
        const TEntry *e = FLang.Find(QStringLiteral("PDF"), k);
        const TEntry *g = German().Find(QStringLiteral("PDF"), k);
        if (e && g && e->Value != g->Value)
            problems << QStringLiteral("PDF/%1: %2, German has %3").arg(k, e->Value, g->Value);
    }
    if (const TEntry *e = FLang.Find(QStringLiteral("PDF"), QStringLiteral("Software"))) {
        static const QRegularExpression pdfFile(QStringLiteral("^pdf\\\\[^\\\\/]+\\.pdf$"));
        if (!e->Value.isEmpty() && !pdfFile.match(e->Value).hasMatch())
            problems
                << QStringLiteral("PDF/Software: %1 is no file in the pdf folder").arg(e->Value);
    }
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// The assistant's hint pictures of the language: pages 0 to 5; the Czech set has no
// after-printing picture.
TEST_P(LanguageResource, HasItsHintPictures)
{
    const QString type =
        (QStringLiteral("JPEG") + QLatin1String(Languages[GetParam().index].Code)).toUpper();
    QStringList missing;
    for (int page = 0; page <= 5; ++page) {
        if (page == THelpWindow::NoCheckBoxPage && type == QStringLiteral("JPEGCZE"))
            continue;
        if (!Resources::ResourceExists(type, 100 + page))
            missing << QStringLiteral("%1/%2").arg(type).arg(100 + page);
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing pictures:" << Lines(missing);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageResource,
                         ::testing::ValuesIn(std::begin(AllLanguages) + 1, std::end(AllLanguages)),
                         RowName);

// ---------------------------------------------------------------------------------------------
// The wizard in every language.

// The text that a component key names, read back from the window; nothing when the key names
// no component or a property the test does not read.
std::optional<QString> ComponentText(QWidget *form, const QString &key)
{
    const qsizetype dot = key.indexOf(u'.');
    const QString name = key.left(dot);
    const QString property = key.mid(dot + 1).toLower();
    QObject *o = form->objectName() == name ? form : form->findChild<QObject *>(name);
    if (!o)
        return std::nullopt;
    if (property == QStringLiteral("hint")) {
        if (auto *a = qobject_cast<QAction *>(o))
            return a->toolTip();
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->toolTip();
        return std::nullopt;
    }
    if (property != QStringLiteral("caption"))
        return std::nullopt;
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->title();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    if (auto *w = qobject_cast<QWidget *>(o)) {
        if (w->isWindow())
            return w->windowTitle();
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            return tabs->tabText(tabs->indexOf(w));
    }
    return std::nullopt;
}

QString RectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every caption and label of a window that is wider than its control, measured with the
// control's own font and style: "name: needs N px, has M".
QStringList CaptionsTooWide(QWidget *form)
{
    QStringList offenders;
    const auto report = [&offenders](const QWidget *w, const QString &text, int need, int have,
                                     const char *unit) {
        offenders << QStringLiteral("%1 \"%2\": needs %3 %5, has %4")
                         .arg(w->objectName(), text)
                         .arg(need)
                         .arg(have)
                         .arg(QLatin1String(unit));
    };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->text().isEmpty() || qobject_cast<QToolButton *>(b))
                continue;
            if (b->sizeHint().width() > b->width())
                report(b, b->text(), b->sizeHint().width(), b->width(), "px");
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty())
                continue;
            if (l->wordWrap()) {
                const int need = l->heightForWidth(l->width());
                if (need > l->height())
                    report(l, l->text(), need, l->height(), "px high");
            } else if (l->sizeHint().width() > l->width()) {
                report(l, l->text(), l->sizeHint().width(), l->width(), "px");
            }
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty() && g->minimumSizeHint().width() > g->width())
                report(g, g->title(), g->minimumSizeHint().width(), g->width(), "px");
        } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            const int need = t->tabBar()->sizeHint().width();
            QStringList titles;
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    titles << t->tabText(i);
            if (need > t->width())
                report(t, titles.join(QStringLiteral(" | ")), need, t->width(), "px");
        }
    }
    offenders.sort();
    return offenders;
}

// Every component that the German texts name in the window's section is found under the window
// by that name, as the localiser finds it: a control that lost its name would lose its texts in
// every language without a word.
TEST_F(MasterFixture, GermanComponentKeysNameControlsOfTheWindow)
{
    // Keys the language data carry for components the window does not have (the vocabulary
    // of the texts is older than the window).
    const QStringList orphans{QStringLiteral("gpFirmendaten"), QStringLiteral("cbKartebeidseitig"),
                              QStringLiteral("WeitereVisitenkartenlayouts1")};
    QStringList missing;
    for (const TSection &s : German().Sections) {
        if (s.Name != QStringLiteral("TMaster"))
            continue;
        for (const TEntry &e : s.Entries) {
            if (!IsComponentKey(e.Key))
                continue;
            const QString name = e.Key.left(e.Key.indexOf(u'.'));
            if (!orphans.contains(name) && FMaster->objectName() != name &&
                !FMaster->findChild<QObject *>(name))
                missing << e.Key;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << Lines(missing);
}

// Every pair of sibling controls of a window that overlap while both are shown in their
// parent: "a / b". The brand mark lies under the preview by design.
QStringList OverlappingControls(QWidget *form)
{
    QStringList overlaps;
    const auto named = [](const QWidget *w) {
        return !w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"));
    };
    for (QWidget *parent : form->findChildren<QWidget *>()) {
        // Windows of their own (the assistant, whose check box lies over its picture by
        // design) are not part of this window's layout.
        if (parent->window() != form)
            continue;
        QList<QWidget *> shown;
        for (QObject *child : parent->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && !w->isWindow() && named(w) && w->isVisibleTo(parent))
                shown << w;
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                QStringList pair{shown[i]->objectName(), shown[j]->objectName()};
                pair.sort();
                if (pair == QStringList{QStringLiteral("MMWin"), QStringLiteral("imgVelto")})
                    continue;
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    overlaps << QStringLiteral("%1 %2 / %3 %4")
                                    .arg(pair[0])
                                    .arg(RectText(pair[0] == shown[i]->objectName()
                                                      ? shown[i]->geometry()
                                                      : shown[j]->geometry()))
                                    .arg(pair[1])
                                    .arg(RectText(pair[1] == shown[i]->objectName()
                                                      ? shown[i]->geometry()
                                                      : shown[j]->geometry()));
            }
        }
    }
    overlaps.sort();
    return overlaps;
}

class LanguageOnWizard : public MasterFixture, public ::testing::WithParamInterface<LanguageRow>
{
protected:
    // A card of a team: the own-data page shows its person chooser, the print page the cards
    // each person gets.
    void LoadTeam()
    {
        TPeople people;
        for (int i = 1; i <= 17; ++i)
            people << TPerson{QString(), QStringLiteral("Maximiliane Musterfrau-Beispiel %1").arg(i),
                              QString(), {}, {}, {}};
        FMaster->Doc().SetPeople(people);
        FMaster->UpdateControls();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Carried(GetParam())) << GetParam().name << " is not carried by the program";
        MasterFixture::SetUp();
        FLang = LoadResource(GermanResource + GetParam().index);
    }

    void TearDown() override
    {
        THelpWindow::SetPictureLoader({});
        MasterFixture::TearDown();
        Localizer().SwitchLanguage(0);
    }

    // A language other than the row's, so that a switch to the row's language has something
    // to replace.
    int OtherLanguage() const
    {
        for (const LanguageRow &row : AllLanguages)
            if (row.index != GetParam().index && Carried(row))
                return row.index;
        return GetParam().index;
    }

    QString Value(const QString &section, const QString &key) const
    {
        const TEntry *e = FLang.Find(section, key);
        return e ? TLocalizer::UnescapeText(e->Value) : QString();
    }

    TRawLanguage FLang;
};

// Switching from another language puts every component text of the main window and the
// assistant, the toolkit's standard texts, the texts with numbers and the assistant's picture
// of the new language in place; the about box keeps its German texts.
TEST_P(LanguageOnWizard, SwitchRetextsEveryWindow)
{
    const LanguageRow &row = GetParam();
    QStringList requested;
    THelpWindow::SetPictureLoader([&requested](const QString &type, int id) {
        requested << QStringLiteral("%1/%2").arg(type).arg(id);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    });
    Find<QRadioButton>("rbBeidseitig")->click();
    ShowPage(TMaster::PageLayout);
    TDlgInfo about;
    about.show();
    const auto aboutTexts = [&about] {
        QStringList texts{about.windowTitle()};
        for (QLabel *l : about.findChildren<QLabel *>())
            texts << l->text();
        for (QAbstractButton *b : about.findChildren<QAbstractButton *>())
            texts << b->text();
        return texts;
    };
    const QStringList aboutBefore = aboutTexts();

    Localizer().SwitchLanguage(OtherLanguage());
    requested.clear();
    Localizer().SwitchLanguage(row.index);
    ASSERT_EQ(Localizer().LanguageIndex(), row.index);

    QStringList problems;
    const struct
    {
        const char *section;
        QWidget *form;
    } forms[] = {{"TMaster", FMaster.get()}, {"THelpWindow", &FMaster->HelpWindow()}};
    for (const auto &f : forms) {
        const QString section = QString::fromLatin1(f.section);
        for (const TSection &s : FLang.Sections) {
            if (s.Name != section)
                continue;
            for (const TEntry &e : s.Entries) {
                if (!IsComponentKey(e.Key))
                    continue;
                const std::optional<QString> shown = ComponentText(f.form, e.Key);
                if (shown && *shown != Value(section, e.Key))
                    problems << QStringLiteral("%1/%2 shows \"%3\"").arg(section, e.Key, *shown);
            }
        }
    }
    for (const QString &key : TLocalizer::StandardTextKeys())
        if (Localizer().StandardText(key).value_or(QString()) !=
            Value(QStringLiteral("Default"), key))
            problems << QStringLiteral("standard text %1 is \"%2\"")
                            .arg(key, Localizer().StandardText(key).value_or(QString()));
    const QString cards =
        TextFormat::SafeFormat(Value(QStringLiteral("TMaster"), QStringLiteral("ID_ANZKARTEN")),
                               {qlonglong(Find<QSpinBox>("seAnzahl")->value() * 10)});
    if (Find<QLabel>("labAnzahl")->text() != cards)
        problems << QStringLiteral("labAnzahl shows \"%1\"").arg(Find<QLabel>("labAnzahl")->text());
    if (Find<QLabel>("lblPosX")->text() !=
        Value(QStringLiteral("TMaster"), QStringLiteral("ID_DRUCKPOS1")))
        problems << QStringLiteral("lblPosX shows \"%1\"").arg(Find<QLabel>("lblPosX")->text());
    const QString picture = QStringLiteral("JPEG%1/%2")
                                .arg(QString::fromLatin1(Languages[row.index].Code).toUpper())
                                .arg(100 + FMaster->HelpWindow().CurrentPage());
    if (requested.isEmpty() || requested.last() != picture)
        problems << QStringLiteral("the assistant asked for %1 instead of %2")
                        .arg(requested.join(u','), picture);
    if (aboutTexts() != aboutBefore)
        problems << QStringLiteral("the about box changed: ") + aboutTexts().join(u'|');
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// Every caption fits its control, and no control overlaps another, in the states that make
// the texts longest: all five pages, a folded and a standard card, 99 sheets, and the print
// position at its limits. The suite runs again with a system font a quarter larger
// (QT_FONT_DPI=120), where both must hold as well.
TEST_P(LanguageOnWizard, NoCaptionIsWiderThanItsControl)
{
    // The larger font really is in force where it is asked for, so that this run proves it.
    if (const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI")) {
        ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), fontDpi);
        ASSERT_GT(QFontInfo(Find<QLineEdit>("edName")->font()).pixelSize(),
                  QFontInfo(Find<QLineEdit>("edName")->font()).pointSize());
    }
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    Find<QRadioButton>("rbBeidseitig")->click();
    QStringList offenders;
    QStringList overlaps;
    const auto measure = [&] {
        QApplication::processEvents();
        for (const QString &o : CaptionsTooWide(FMaster.get()))
            if (!offenders.contains(o))
                offenders << o;
        for (const QString &o : OverlappingControls(FMaster.get()))
            if (!overlaps.contains(o))
                overlaps << o;
    };
    const struct
    {
        float x, y;
    } offsets[] = {{0.0f, 0.0f}, {-20.0f, -20.0f}, {20.0f, 20.0f}};
    for (QRadioButton *kind :
         {Find<QRadioButton>("rbStandardkarte"), Find<QRadioButton>("rbKlappvisitenkarte")}) {
        kind->click();
        Find<QSpinBox>("seAnzahl")->setValue(Find<QSpinBox>("seAnzahl")->maximum());
        // The print-position group closed, and open with the offsets of both sides.
        for (const bool open : {false, true}) {
            if (open)
                Find<QPushButton>("BtnDruckpositionAnpassen")->click();
            for (const auto &o : offsets) {
                Page<TPrintPage>().SetOffsets(o.x, o.y);
                measure();
            }
            if (open)
                Find<QPushButton>("BtnDruckpositionAnpassen")->click();
        }
    }
    // A team's card, with the chooser and the cards per person, the position group open.
    LoadTeam();
    Find<QPushButton>("BtnDruckpositionAnpassen")->click();
    for (QRadioButton *kind :
         {Find<QRadioButton>("rbStandardkarte"), Find<QRadioButton>("rbKlappvisitenkarte")}) {
        kind->click();
        for (const int page : {int(TMaster::PageEigeneDaten), int(TMaster::PageDrucken)}) {
            ShowPage(page);
            measure();
        }
    }
    EXPECT_TRUE(offenders.isEmpty())
        << GetParam().name << ": captions wider than their controls:" << Lines(offenders);
    EXPECT_TRUE(overlaps.isEmpty())
        << GetParam().name << ": controls overlapping each other:" << Lines(overlaps);
}

// Within the menu bar and within each menu, no two shown items share an accelerator letter,
// so Alt and the letter reach every item.
TEST_P(LanguageOnWizard, AcceleratorsAreUniqueInEachMenu)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    const auto letter = [](const QString &text) -> QChar {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            ++i;
        }
        return {};
    };
    QStringList problems;
    const auto check = [&](const QString &where, const QList<QAction *> &actions) {
        QHash<QChar, QString> seen;
        for (QAction *a : actions) {
            if (!a->isVisible())
                continue;
            const QString text = a->menu() ? a->menu()->title() : a->text();
            const QChar c = letter(text);
            if (c.isNull())
                continue;
            if (seen.contains(c))
                problems << QStringLiteral("%1: \"%2\" and \"%3\" share &%4")
                                .arg(where, seen[c], text, QString(c));
            seen.insert(c, text);
        }
    };
    check(QStringLiteral("menu bar"), FMaster->menuBar()->actions());
    for (QMenu *menu : FMaster->menuBar()->findChildren<QMenu *>())
        check(menu->title(), menu->actions());
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems);
}

// Alt and a letter reach one control: within what a page shows at once with the tabs, the
// page buttons and the menu bar, no two captions share an accelerator; every button, check
// box, tab and field caption has one; and a caption that Alt cannot use (a label of no field)
// shows no accelerator mark. The card is folded and two-sided and the print position open, so
// that every control is shown.
TEST_P(LanguageOnWizard, AcceleratorsAreUniqueOnEveryPage)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    Find<QRadioButton>("rbKlappvisitenkarte")->click();
    Find<QRadioButton>("rbBeidseitig")->click();
    Find<QPushButton>("BtnDruckpositionAnpassen")->click();
    QStringList problems;
    const auto checkPage = [&](int page, const QString &state) {
        ShowPage(page);
        const QString where = state + Tabs()->tabText(page).remove(u'&') + QStringLiteral(": ");
        // What Alt reaches on this page: the caption, and whether it must have a letter.
        struct TCaption
        {
            QString Text;
            bool Needed;
        };
        QList<TCaption> captions;
        for (QAction *a : FMaster->menuBar()->actions())
            if (a->isVisible() && a->menu())
                captions << TCaption{a->menu()->title(), true};
        for (int i = 0; i < Tabs()->count(); ++i)
            if (Tabs()->isTabVisible(i))
                captions << TCaption{Tabs()->tabText(i), true};
        captions << TCaption{Find<QPushButton>("BtnZurueck")->text(), true}
                 << TCaption{Find<QPushButton>("BtnWeiter")->text(), true};
        for (QWidget *w : Tabs()->widget(page)->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            if (auto *b = qobject_cast<QAbstractButton *>(w);
                b && !qobject_cast<QToolButton *>(b) && !b->text().isEmpty()) {
                captions << TCaption{b->text(), true};
            } else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy()) {
                captions << TCaption{l->text(), true};
            } else if (l && !QKeySequence::mnemonic(l->text()).isEmpty()) {
                problems << where + QStringLiteral("\"%1\" shows its mark: the label has no field")
                                        .arg(l->text());
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                captions << TCaption{g->title(), false};
            }
        }
        QHash<QKeySequence, QString> seen;
        for (const TCaption &c : captions) {
            const QKeySequence key = QKeySequence::mnemonic(c.Text);
            if (key.isEmpty()) {
                if (c.Needed)
                    problems << where + QStringLiteral("\"%1\" has no accelerator").arg(c.Text);
                continue;
            }
            if (seen.contains(key) && seen[key] != c.Text)
                problems << where + QStringLiteral("\"%1\" and \"%2\" share %3")
                                        .arg(seen[key], c.Text, key.toString());
            seen.insert(key, c.Text);
        }
    };
    for (int page = 0; page < Tabs()->count(); ++page)
        checkPage(page, QString());
    // A team's card shows its own controls: the person chooser and the cards per person.
    LoadTeam();
    for (int page = 0; page < Tabs()->count(); ++page)
        checkPage(page, QStringLiteral("team, "));
    EXPECT_TRUE(problems.isEmpty()) << GetParam().name << Lines(problems);
}

// The buttons of a message box answer to their letters: those shown together differ.
TEST_P(LanguageOnWizard, MessageBoxButtonsHaveDistinctAccelerators)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    const QMessageBox::StandardButtons sets[] = {
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll |
            QMessageBox::Cancel,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore};
    QStringList problems;
    for (const QMessageBox::StandardButtons buttons : sets) {
        QMessageBox box;
        PrepareMessageBox(box, QStringLiteral("?"), TMsgDlgType::mtConfirmation, buttons);
        QHash<QKeySequence, QString> seen;
        for (QAbstractButton *b : box.buttons()) {
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            if (key.isEmpty())
                problems << QStringLiteral("\"%1\" has no accelerator").arg(b->text());
            else if (seen.contains(key))
                problems << QStringLiteral("\"%1\" and \"%2\" share %3")
                                .arg(seen[key], b->text(), key.toString());
            seen.insert(key, b->text());
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << GetParam().name << Lines(problems);
}

// The calibration dialog in every language: no caption wider than its control on any of its
// steps, and the whole dialog within the smallest screen the wizard is made for (1366 x 768).
TEST_P(LanguageOnWizard, CalibrationDialogFitsEveryLanguage)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    TCalibrationDialog dialog(QStringLiteral("Sprachdrucker"), TPrintPosition(), TBogenlayout(),
                              true, {}, FMaster.get());
    dialog.show();
    QStringList offenders;
    for (const char *button : {"", "BtnKalibWeiter", "BtnKalibWeiter"}) {
        if (*button)
            dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        QApplication::processEvents();
        // The steps not shown are not laid out: only what the user sees counts.
        for (const QString &o : CaptionsTooWide(&dialog)) {
            auto *w = dialog.findChild<QWidget *>(o.section(u' ', 0, 0));
            if (w && w->isVisible() && !offenders.contains(o))
                offenders << o;
        }
        EXPECT_LE(dialog.width(), 1366) << button;
        EXPECT_LE(dialog.frameGeometry().height(), 768 - 48) << button;
    }
    EXPECT_EQ(dialog.Step(), TCalibrationDialog::StepCheck);
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(offenders.isEmpty())
        << GetParam().name << ": captions wider than their controls:" << Lines(offenders);
}

// The card-stock dialog in every language: no caption wider than its control, also with the
// longest message under the fields, and the whole dialog within 1366 x 768.
TEST_P(LanguageOnWizard, SheetDialogFitsEveryLanguage)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    TSheetDialog dialog(TBogenlayout(), FMaster.get());
    dialog.show();
    QStringList offenders;
    // A sheet that can be taken, and a field that holds no length (the longest message).
    for (const char *width : {"85", "85 Millimeter"}) {
        dialog.findChild<QLineEdit *>(QStringLiteral("edKartenbreite"))
            ->setText(QString::fromLatin1(width));
        QApplication::processEvents();
        for (const QString &o : CaptionsTooWide(&dialog))
            if (!offenders.contains(o))
                offenders << o;
        EXPECT_LE(dialog.frameGeometry().width(), 1366) << width;
        EXPECT_LE(dialog.frameGeometry().height(), 768 - 48) << width;
    }
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(offenders.isEmpty())
        << GetParam().name << ": captions wider than their controls:" << Lines(offenders);
}

// Within the card-stock dialog, Alt and a letter reach one control: every field caption, box
// and button has its own letter (OK and Cancel answer to Enter and Esc), and a label of no
// field shows no mark.
TEST_P(LanguageOnWizard, SheetDialogAcceleratorsAreUnique)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    TSheetDialog dialog(TBogenlayout(), FMaster.get());
    dialog.show();
    QApplication::processEvents();
    QStringList problems;
    QStringList captions;
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w);
            b && !qobject_cast<QToolButton *>(b) && !b->text().isEmpty()) {
            if (b->objectName() != QStringLiteral("BtnBogenOK") &&
                b->objectName() != QStringLiteral("BtnBogenAbbrechen"))
                captions << b->text();
        } else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy()) {
            captions << l->text();
        } else if (l && !QKeySequence::mnemonic(l->text()).isEmpty()) {
            problems
                << QStringLiteral("\"%1\" shows its mark: the label has no field").arg(l->text());
        }
    }
    EXPECT_GE(captions.size(), 13);
    QHash<QKeySequence, QString> seen;
    for (const QString &c : captions) {
        const QKeySequence key = QKeySequence::mnemonic(c);
        if (key.isEmpty()) {
            problems << QStringLiteral("\"%1\" has no accelerator").arg(c);
            continue;
        }
        if (seen.contains(key))
            problems
                << QStringLiteral("\"%1\" and \"%2\" share %3").arg(seen[key], c, key.toString());
        seen.insert(key, c);
    }
    EXPECT_TRUE(problems.isEmpty()) << GetParam().name << Lines(problems);
}

// The column mapping of a people list in every language: its captions fit, Alt and a letter
// reach each of its fields and buttons once, and it stays within the smallest screen the
// wizard is made for, with a spreadsheet of many columns.
TEST_P(LanguageOnWizard, PeopleMappingDialogFitsEveryLanguage)
{
    Localizer().SwitchLanguage(GetParam().index);
    ASSERT_EQ(Localizer().LanguageIndex(), GetParam().index);
    // The toolkit's notice of the new language reaches the windows first, as in the program.
    QApplication::processEvents();
    TTable table;
    QStringList row;
    for (int i = 1; i <= 30; ++i) {
        table.Header << QStringLiteral("Business Address Street %1").arg(i);
        row << QStringLiteral("Value %1").arg(i);
    }
    table.Rows = {row, row, row, row};
    TPeopleMappingDialog dialog(table, GuessMapping(table.Header), GetParam().index,
                                FMaster.get());
    dialog.show();
    QApplication::processEvents();
    EXPECT_LE(dialog.frameGeometry().width(), 1366);
    EXPECT_LE(dialog.frameGeometry().height(), 768 - 48);
    QStringList offenders = CaptionsTooWide(&dialog);
    QHash<QKeySequence, QString> seen;
    const auto reach = [&](const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            offenders << QStringLiteral("\"%1\" has no accelerator").arg(text);
        else if (seen.contains(key))
            offenders << QStringLiteral("\"%1\" and \"%2\" share %3")
                             .arg(seen[key], text, key.toString());
        seen.insert(key, text);
    };
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy())
            reach(label->text());
    // OK is the default button, answered by Enter, as in the message boxes.
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    for (QAbstractButton *button : buttons->buttons())
        if (buttons->standardButton(button) != QDialogButtonBox::Ok)
            reach(button->text());
    EXPECT_TRUE(offenders.isEmpty()) << GetParam().name << Lines(offenders);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageOnWizard, ::testing::ValuesIn(AllLanguages), RowName);

} // namespace
