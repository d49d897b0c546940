/*
 * Builds the modal dialogs of the people import. ChoosePerson lists each contact by its label and
 * returns the row the user picks. TPeopleMappingDialog lets the user give each table column a
 * person field. It keeps copies of the header and the first PreviewRows rows, and each column gets
 * a combo box holding every field, with the field's int as item data. Any change in a combo runs
 * ShowPreview, which reads Mapping back from the combos, turns each kept row into a person and
 * shows them as HTML. Both dialogs use OkCancelButtons, which wires OK to accept and Cancel to
 * reject.
 */
#include "wizard/uPeopleDialogs.h"

#include "localisation/ulocalize.h"
#include "wizard/uTeamTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Every field a column can fill, in the order the choice offers them.
constexpr TPersonField AllFields[] = {
    TPersonField::None,       TPersonField::Titel,  TPersonField::Name,  TPersonField::GivenName,
    TPersonField::FamilyName, TPersonField::Firma,  TPersonField::Beruf, TPersonField::Strasse,
    TPersonField::PLZ,        TPersonField::PLZOrt, TPersonField::Ort,   TPersonField::Land,
    TPersonField::Telefon,    TPersonField::Mobil,  TPersonField::Fax,   TPersonField::EMail,
    TPersonField::Web,
};

// OK and Cancel with the language's standard texts, as the message boxes show them.
QDialogButtonBox *OkCancelButtons(QDialog &dialog)
{
    // The box is parented to the dialog and is deleted with it; callers only add it to their
    // layout.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("bbOkAbbrechen"));
    const std::pair<QDialogButtonBox::StandardButton, const char *> texts[] = {
        {QDialogButtonBox::Ok, "IDS_mbOK"}, {QDialogButtonBox::Cancel, "IDS_mbCancel"}};
    for (const auto &[which, key] : texts)
        if (const std::optional<QString> text = Localizer().StandardText(QLatin1String(key)))
            buttons->button(which)->setText(*text);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A hint above a dialog's controls, wrapped to the dialog's width.
QLabel *Hint(QDialog &dialog, const QString &text)
{
    auto *hint = new QLabel(text, &dialog);
    hint->setWordWrap(true);
    return hint;
}

QString Html(const QString &text)
{
    // The texts come from the user's file and are placed in HTML, so a name such as "<b>" must
    // show as text and not act as markup.
    return text.toHtmlEscaped();
}

// One person as the card shows the own data: title and name, company, then the lines.
QString PersonHtml(const TPerson &person)
{
    QStringList lines;
    // With an empty title the join gives " Name", which trimming turns into "Name". When both are
    // empty the bold line is left out.
    const QString name = QStringList{person.Titel, person.Name}.join(u' ').trimmed();
    if (!name.isEmpty())
        lines << QStringLiteral("<b>") + Html(name) + QStringLiteral("</b>");
    if (!person.Firma.isEmpty())
        lines << Html(person.Firma);
    for (const QStringList *block : {&person.Beruf, &person.Adresse, &person.TelefonFax})
        for (const QString &line : *block)
            lines << Html(line);
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

QString PersonLabel(const TPerson &person, int index)
{
    if (!person.Name.trimmed().isEmpty())
        return person.Name.trimmed();
    if (!person.Firma.trimmed().isEmpty())
        return person.Firma.trimmed();
    // The number is index + 1, so the first unnamed person is number 1.
    return TeamTexts::Format("ID_PERSONOHNENAME", {qlonglong(index + 1)});
}

std::optional<int> ChoosePerson(const TPeople &people, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("KontaktWaehlen"));
    dialog.setWindowTitle(TeamTexts::Text("ID_KONTAKTWAEHLEN"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        Hint(dialog, TeamTexts::Format("ID_KONTAKTWAEHLENHINWEIS", {qlonglong(people.size())})));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lbKontakte"));
    for (int i = 0; i < people.size(); ++i) {
        QString text = PersonLabel(people[i], i);
        // The company tells two people of the same name apart.
        if (!people[i].Firma.trimmed().isEmpty() && text != people[i].Firma.trimmed())
            text += QStringLiteral(" – ") + people[i].Firma.trimmed();
        list->addItem(text);
    }
    // The first contact is preselected, so pressing OK at once returns 0.
    list->setCurrentRow(0);
    layout->addWidget(list);
    // A double-click or Enter on an item accepts the dialog with that item current.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    layout->addWidget(OkCancelButtons(dialog));
    dialog.resize(420, 360);
    list->setFocus();
    // A current row of -1 counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}

TPeopleMappingDialog::TPeopleMappingDialog(const TTable &table, const QList<TPersonField> &mapping,
                                           int languageIndex, QWidget *parent)
    : QDialog(parent), FHeader(table.Header), FRows(table.Rows.mid(0, PreviewRows)),
      FLanguageIndex(languageIndex)
{
    setObjectName(QStringLiteral("SpaltenZuordnen"));
    setWindowTitle(TeamTexts::Text("ID_ZUORDNUNG"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Hint(*this, TeamTexts::Text("ID_ZUORDNUNGHINWEIS")));

    auto *columnsCaption = new QLabel(TeamTexts::Text("ID_SPALTEN"), this);
    columnsCaption->setObjectName(QStringLiteral("lblSpalten"));
    layout->addWidget(columnsCaption);
    // There is one row per header column, and the three columns hold the header text, the field
    // choice and an example.
    FColumns = new QTableWidget(int(FHeader.size()), 3, this);
    FColumns->setObjectName(QStringLiteral("tbSpalten"));
    FColumns->setHorizontalHeaderLabels(
        {TeamTexts::Text("ID_SPALTE"), TeamTexts::Text("ID_FELD"), TeamTexts::Text("ID_BEISPIEL")});
    FColumns->verticalHeader()->hide();
    FColumns->setSelectionMode(QAbstractItemView::NoSelection);
    FColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FColumns->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FColumns->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    FColumns->horizontalHeader()->setStretchLastSection(true);
    columnsCaption->setBuddy(FColumns);
    for (int column = 0; column < FHeader.size(); ++column) {
        auto *header = new QTableWidgetItem(FHeader[column]);
        FColumns->setItem(column, 0, header);
        auto *field = new QComboBox(FColumns);
        field->setObjectName(QStringLiteral("cbFeld%1").arg(column));
        for (const TPersonField f : AllFields)
            field->addItem(PersonFieldCaption(f), int(f));
        const TPersonField preset = column < mapping.size() ? mapping[column] : TPersonField::None;
        // When a preset is not in AllFields, findData returns -1 and max turns it into index 0,
        // which is None. A mapping shorter than the header also leaves the extra columns at None.
        field->setCurrentIndex(std::max(0, field->findData(int(preset))));
        // The column's header names the combo, so a screen reader can tell the combos apart.
        field->setAccessibleName(FHeader[column]);
        FColumns->setCellWidget(column, 1, field);
        FFields << field;
        const QString sample =
            !FRows.isEmpty() && column < FRows.front().size() ? FRows.front()[column] : QString();
        // simplified puts a multi-line cell on one line, and the tooltip keeps the original text.
        auto *example = new QTableWidgetItem(sample.simplified());
        example->setToolTip(sample);
        FColumns->setItem(column, 2, example);
        // The connection is made after the preset is set, so presetting does not redraw the
        // preview once per column.
        connect(field, &QComboBox::currentIndexChanged, this, &TPeopleMappingDialog::ShowPreview);
    }
    FColumns->resizeRowsToContents();
    layout->addWidget(FColumns, 3);

    auto *previewCaption = new QLabel(TeamTexts::Text("ID_VORSCHAU"), this);
    previewCaption->setObjectName(QStringLiteral("lblVorschau"));
    layout->addWidget(previewCaption);
    FPreview = new QTextBrowser(this);
    FPreview->setObjectName(QStringLiteral("tbVorschau"));
    previewCaption->setBuddy(FPreview);
    layout->addWidget(FPreview, 2);

    auto *count =
        new QLabel(TeamTexts::Format("ID_ZEILENANZAHL", {qlonglong(table.Rows.size())}), this);
    count->setObjectName(QStringLiteral("lblAnzahlPersonen"));
    layout->addWidget(count);
    layout->addWidget(OkCancelButtons(*this));
    // Within the smallest screen the wizard is made for, the frame included.
    resize(640, 560);
    // The first preview is drawn only now, once FPreview exists, because ShowPreview writes to it.
    ShowPreview();
}

QList<TPersonField> TPeopleMappingDialog::Mapping() const
{
    QList<TPersonField> mapping;
    for (const QComboBox *field : FFields)
        mapping << TPersonField(field->currentData().toInt());
    return mapping;
}

QList<TPerson> TPeopleMappingDialog::PreviewPeople() const
{
    const QList<TPersonField> mapping = Mapping();
    QList<TPerson> people;
    for (const QStringList &row : FRows)
        people << PersonOfRow(row, mapping, FLanguageIndex);
    return people;
}

void TPeopleMappingDialog::ShowPreview()
{
    QStringList blocks;
    for (const TPerson &person : PreviewPeople())
        blocks << PersonHtml(person);
    // The people are separated by rules. With no kept rows the preview is empty.
    FPreview->setHtml(blocks.join(QStringLiteral("<hr>")));
}
