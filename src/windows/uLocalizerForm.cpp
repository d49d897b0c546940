/*
 * Moves texts between Qt objects and the localiser's language texts. For each named component,
 * scalarProperties and listProperties wrap Qt's getters and setters as named properties.
 * translateComponent reads keys such as name.Caption or name.Items0 from the current section and
 * sets them; collectComponent writes the current values back in write mode. TranslateFormWidgets
 * chooses the section from the window and walks its object tree, and InstallLocalizerUi hands
 * these operations to the localiser as callbacks.
 */
#include "uLocalizerForm.h"

#include "localisation/ulocalize.h"
#include "windows/uToolkitTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>
#include <vector>

// How the four text properties and the list properties of the language texts map onto Qt:
//   Caption  button, check box, radio button: text; label: text; group box: title;
//            page of a tab widget: its tab's text; menu: title; action: text;
//            a window (other than a standard dialog) and a dock widget: window title
//   Hint     tool tip of a widget or an action
//   Text     line edit: text; editable combo box: edit text
//   Title    standard dialog (file, colour, font, input, progress, message, print,
//            page set-up): window title
//   Items    combo box and list widget entries;  Lines  plain-text and rich-text edit lines
// Other objects take any QString property named Caption, Hint, Text or Title and any
// QStringList property, without regard to case.
namespace {

// One translatable text of a component: the name its key ends in, plus closures that read and
// write it on the live object. The closures hold raw pointers, so a list is used at once, while
// the object still exists.
struct TScalarProperty
{
    QString Name;
    std::function<QString()> Get;
    std::function<void(const QString &)> Set;
};

// The list counterpart of TScalarProperty: each entry is stored under the name followed by its
// index, e.g. Items0, Items1.
struct TListProperty
{
    QString Name;
    std::function<QStringList()> Get;
    std::function<void(const QStringList &)> Set;
};

// The print and page set-up dialogs are matched by class name with inherits rather than by
// qobject_cast.
bool isStandardDialog(const QWidget *w)
{
    return qobject_cast<const QFileDialog *>(w) || qobject_cast<const QColorDialog *>(w) ||
           qobject_cast<const QFontDialog *>(w) || qobject_cast<const QInputDialog *>(w) ||
           qobject_cast<const QProgressDialog *>(w) || qobject_cast<const QMessageBox *>(w) ||
           w->inherits("QAbstractPrintDialog") || w->inherits("QPageSetupDialog");
}

// A window of its own: what the texts call a form. Menus and other pop-ups are not.
bool isForm(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    if (!w || !w->isWindow() || qobject_cast<const QMenu *>(w))
        return false;
    // Pop-up, tool-tip and desktop windows are excluded by type, since they can be windows without
    // being a QMenu.
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Objects that Qt creates and names inside its own widgets ("qt_spinbox_lineedit") are not
// components of ours.
QString componentName(const QObject *o)
{
    const QString name = o->objectName();
    return name.startsWith(QLatin1String("qt_")) ? QString() : name;
}

// A tab page's parent is the QStackedWidget inside its QTabWidget. Null comes back when the stack
// is not a tab widget's or the widget is not one of its pages.
QTabWidget *tabWidgetOfPage(QWidget *w)
{
    QWidget *stack = w->parentWidget();
    if (!qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

// What QAction::toolTip() answers when no tool tip was set.
QString actionTextAsToolTip(const QString &text)
{
    QString s = text;
    s.remove(QStringLiteral("..."));
    QString out;
    // Worked examples: "&Save..." loses the ellipsis and the lone ampersand and becomes "Save"; in
    // "Fish && Chips" the doubled ampersand leaves one, giving "Fish & Chips".
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size() && s[i + 1] == u'&')
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out.trimmed();
}

TScalarProperty metaScalar(QObject *o, const QMetaProperty &p, const QString &name)
{
    // The key uses the canonical spelling passed as name, whatever case the Qt property's own name
    // has.
    return {name, [o, p] { return p.read(o).toString(); },
            [o, p](const QString &v) { p.write(o, v); }};
}

std::vector<TScalarProperty> scalarProperties(QObject *o)
{
    const QString caption = QStringLiteral("Caption"), hint = QStringLiteral("Hint"),
                  text = QStringLiteral("Text"), title = QStringLiteral("Title");
    std::vector<TScalarProperty> list;

    if (auto *a = qobject_cast<QAction *>(o)) {
        list.push_back(
            {caption, [a] { return a->text(); }, [a](const QString &v) { a->setText(v); }});
        list.push_back({hint,
                        [a] {
                            const QString tip = a->toolTip();
                            // When no tip was set, toolTip returns the derived tip, which is
                            // reported as empty. collectComponent then skips it, so write mode
                            // never stores a copy of the caption as a hint.
                            return tip == actionTextAsToolTip(a->text()) ? QString() : tip;
                        },
                        [a](const QString &v) { a->setToolTip(v); }});
        return list;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) {
        // Any other object: its own properties of these names.
        const QMetaObject *mo = o->metaObject();
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (p.metaType().id() != QMetaType::QString || !p.isWritable())
                continue;
            for (const QString &name : TLocalizer::TranslatedProperties())
                if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0)
                    list.push_back(metaScalar(o, p, name));
        }
        return list;
    }

    // Only the first matching kind supplies a Caption or Title. A standard dialog's window title
    // is stored as Title, and any other window's or dock widget's as Caption.
    if (auto *m = qobject_cast<QMenu *>(w)) {
        list.push_back(
            {caption, [m] { return m->title(); }, [m](const QString &v) { m->setTitle(v); }});
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        list.push_back(
            {caption, [b] { return b->text(); }, [b](const QString &v) { b->setText(v); }});
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        list.push_back(
            {caption, [l] { return l->text(); }, [l](const QString &v) { l->setText(v); }});
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        list.push_back(
            {caption, [g] { return g->title(); }, [g](const QString &v) { g->setTitle(v); }});
    } else if (QTabWidget *tabs = tabWidgetOfPage(w)) {
        // The page's index is looked up on each call, so the getter and setter follow the page if
        // the tabs are reordered.
        list.push_back({caption, [tabs, w] { return tabs->tabText(tabs->indexOf(w)); },
                        [tabs, w](const QString &v) { tabs->setTabText(tabs->indexOf(w), v); }});
    } else if (isStandardDialog(w)) {
        list.push_back({title, [w] { return w->windowTitle(); },
                        [w](const QString &v) { w->setWindowTitle(v); }});
    } else if (isForm(w) || qobject_cast<QDockWidget *>(w)) {
        list.push_back({caption, [w] { return w->windowTitle(); },
                        [w](const QString &v) { w->setWindowTitle(v); }});
    }

    // Every widget gets Hint, whatever its kind. An empty tip is not collected, and it is set only
    // when its key exists.
    list.push_back(
        {hint, [w] { return w->toolTip(); }, [w](const QString &v) { w->setToolTip(v); }});

    // A combo box that cannot be edited has no Text; its shown text is one of its Items.
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        list.push_back({text, [e] { return e->text(); }, [e](const QString &v) { e->setText(v); }});
    } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) {
        list.push_back(
            {text, [c] { return c->currentText(); }, [c](const QString &v) { c->setEditText(v); }});
    }
    return list;
}

QStringList splitLines(const QString &text)
{
    // Empty text gives no lines rather than one empty line, so an empty edit stores no Lines0 key.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

std::vector<TListProperty> listProperties(QObject *o)
{
    const QString items = QStringLiteral("Items"), lines = QStringLiteral("Lines");
    std::vector<TListProperty> list;
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        list.push_back({items,
                        [c] {
                            QStringList l;
                            for (int i = 0; i < c->count(); ++i)
                                l << c->itemText(i);
                            return l;
                        },
                        [c](const QStringList &l) {
                            // Entries are overwritten by index and extra ones are appended.
                            // Entries past the end of l are kept, so a shorter translation never
                            // removes items.
                            for (int i = 0; i < l.size(); ++i) {
                                if (i < c->count())
                                    c->setItemText(i, l[i]);
                                else
                                    c->addItem(l[i]);
                            }
                        }});
    } else if (auto *lw = qobject_cast<QListWidget *>(o)) {
        list.push_back({items,
                        [lw] {
                            QStringList l;
                            for (int i = 0; i < lw->count(); ++i)
                                l << lw->item(i)->text();
                            return l;
                        },
                        [lw](const QStringList &l) {
                            for (int i = 0; i < l.size(); ++i) {
                                if (i < lw->count())
                                    lw->item(i)->setText(l[i]);
                                else
                                    lw->addItem(l[i]);
                            }
                        }});
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(o)) {
        list.push_back({lines, [pe] { return splitLines(pe->toPlainText()); },
                        [pe](const QStringList &l) { pe->setPlainText(l.join(u'\n')); }});
    } else if (auto *te = qobject_cast<QTextEdit *>(o)) {
        list.push_back({lines, [te] { return splitLines(te->toPlainText()); },
                        [te](const QStringList &l) { te->setPlainText(l.join(u'\n')); }});
    } else if (!qobject_cast<QWidget *>(o) && !qobject_cast<QAction *>(o)) {
        const QMetaObject *mo = o->metaObject();
        for (int i = 0; i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (p.metaType().id() != QMetaType::QStringList || !p.isWritable())
                continue;
            list.push_back({QString::fromLatin1(p.name()),
                            [o, p] { return p.read(o).toStringList(); },
                            [o, p](const QStringList &l) { p.write(o, l); }});
        }
    }
    return list;
}

// Both branches give the meta-object's class name; a plain dialog gets, for example, QFileDialog.
QString sectionOf(QObject *form)
{
    if (auto *f = qobject_cast<TLocalizerForm *>(form))
        return f->SectionName();
    return QString::fromLatin1(form->metaObject()->className());
}

// Keys are built from the object name, so unnamed components and Qt's internal children are
// skipped. A scalar is set only when its key exists, so a missing text leaves the built-in text in
// place.
void translateComponent(TLocalizer &loc, QObject *o)
{
    const QString name = componentName(o);
    if (name.isEmpty())
        return;
    const TMyMemIniFile &store = loc.LanguageStore();
    const QString &section = loc.CurrentSection();
    for (const TScalarProperty &p : scalarProperties(o)) {
        const QString key = name + u'.' + p.Name;
        if (store.ValueExists(section, key))
            p.Set(TLocalizer::UnescapeText(store.ReadString(section, key, QString())));
    }
    for (const TListProperty &p : listProperties(o)) {
        const QStringList before = p.Get();
        QStringList lines = before;
        // Entries are read as name.Property0, 1, 2 and so on until the first missing index, so a
        // gap ends the list. Entries overwrite by position and further ones are appended: a combo
        // box with 3 items and keys Items0 to Items4 ends up with 5 items.
        for (qsizetype n = 0;; ++n) {
            const QString key = name + u'.' + p.Name + QString::number(n);
            if (!store.ValueExists(section, key))
                break;
            const QString value = TLocalizer::UnescapeText(store.ReadString(section, key, {}));
            if (n < lines.size())
                lines[n] = value;
            else
                lines.append(value);
        }
        // The setter runs only on a real change, so an edit's text is not set again, which would
        // reset its cursor and undo history, when nothing was translated.
        if (lines != before)
            p.Set(lines);
    }
}

// In write mode, scalars that are blank after trimming are not written, but every list entry is,
// empty ones included. This keeps the indices contiguous, which translateComponent needs, since it
// stops at the first missing one.
void collectComponent(TLocalizer &loc, QObject *o)
{
    const QString name = componentName(o);
    if (name.isEmpty())
        return;
    TMyMemIniFile &store = loc.LanguageStore();
    const QString section = loc.CurrentSection();
    for (const TScalarProperty &p : scalarProperties(o)) {
        const QString value = p.Get();
        if (!value.trimmed().isEmpty())
            store.WriteString(section, name + u'.' + p.Name, TLocalizer::EscapeText(value));
    }
    for (const TListProperty &p : listProperties(o)) {
        const QStringList lines = p.Get();
        for (qsizetype n = 0; n < lines.size(); ++n)
            store.WriteString(section, name + u'.' + p.Name + QString::number(n),
                              TLocalizer::EscapeText(lines[n]));
    }
}

// Walks every descendant, owned windows included, so all of them land in the one section that
// TranslateFormWidgets set.
void collectTree(TLocalizer &loc, QObject *o)
{
    collectComponent(loc, o);
    for (QObject *child : o->children())
        collectTree(loc, child);
}

void translateComponents(TLocalizer &loc, QObject *o)
{
    translateComponent(loc, o);
    // A copy: a text change may make a widget create or drop children of its own.
    const QObjectList children = o->children();
    for (QObject *child : children) {
        // An owned window is translated under its own section, which TranslateFormWidgets sets and
        // then restores around it.
        if (isForm(child))
            TranslateFormWidgets(loc, child);
        else
            translateComponents(loc, child);
    }
}

} // namespace

void TranslateFormWidgets(TLocalizer &loc, QObject *form)
{
    if (!form)
        return;
    // In write mode the section is set for the walk and then left empty, not restored.
    if (loc.WriteMode()) {
        // Owned windows go into the same section as their owner.
        loc.SetCurrentSection(sectionOf(form));
        collectTree(loc, form);
        loc.SetCurrentSection(QString());
        return;
    }
    // The section is saved and restored so that a nested owned window's section does not stay in
    // effect for the rest of its owner's walk.
    const QString previous = loc.CurrentSection();
    loc.SetCurrentSection(sectionOf(form));
    translateComponents(loc, form);
    // TextsApplied runs on every translation of the window, including each pass of
    // TranslateAllForms; this is why it must give the same result when repeated.
    if (auto *f = qobject_cast<TLocalizerForm *>(form))
        f->TextsApplied();
    loc.SetCurrentSection(previous);
}

// The callbacks capture the localiser's address, so the localiser must outlive them.
void InstallLocalizerUi(TLocalizer &localizer)
{
    TLocalizerUi ui;
    TLocalizer *loc = &localizer;
    ui.TranslateForm = [loc](QObject *form) { TranslateFormWidgets(*loc, form); };
    ui.TranslateAllForms = [loc] {
        // Only parentless windows are taken here; an owned window is reached through its owner's
        // tree.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->parentWidget() && isForm(w))
                TranslateFormWidgets(*loc, w);
    };
    ui.LoadToolkitTexts = [](int index) { LoadToolkitTexts(index); };
    localizer.SetUi(std::move(ui));
}

// Installs only when the localiser has no operations yet. It is called from both the constructor
// and FormLoaded, so a window works even when nothing installed the operations beforehand.
void EnsureLocalizerUi()
{
    if (!Localizer().HasUi())
        InstallLocalizerUi(Localizer());
}

TLocalizerForm::TLocalizerForm(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    EnsureLocalizerUi();
}

TLocalizerForm::~TLocalizerForm() = default;

QString TLocalizerForm::SectionName() const
{
    return QString::fromLatin1(metaObject()->className());
}

// The one-argument form uses the id as its own default text.
void TLocalizerForm::RegisterText(const QString &id)
{
    Localizer().RegisterText(SectionName(), id, id);
}

void TLocalizerForm::RegisterText(const QString &id, const QString &def)
{
    Localizer().RegisterText(SectionName(), id, def);
}

QString TLocalizerForm::GetText(const QString &id) const
{
    return Localizer().GetText(SectionName(), id);
}

QString TLocalizerForm::FormatText(const QString &id, const TFormatArgs &args) const
{
    return TextFormat::SafeFormat(GetText(id), args);
}

// Texts are registered first, so their defaults exist before the translation looks them up.
// TextsApplied then runs on components that already carry the language's texts.
void TLocalizerForm::FormLoaded()
{
    EnsureLocalizerUi();
    RegisterTexts();
    Localizer().TranslateForm(this);
    TextsApplied();
}
