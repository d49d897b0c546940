#pragma once

// The two small dialogs of the team commands: which of several contacts of a vCard file to
// take, and which card field each column of a spreadsheet export fills, with the first people
// shown as they will print.

#include "model/uPeople.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QTableWidget;
class QTextBrowser;

// How a person is named in lists: the name, else the company, else "Person n" (index from 0).
QString PersonLabel(const TPerson &person, int index);

// Asks which of people to take; nothing when the user cancels.
std::optional<int> ChoosePerson(const TPeople &people, QWidget *parent);

// The mapping of a table's columns to the card's fields: one row per column with its header, a
// choice of the field and the column's value in the first row, and below them the first rows
// as the card will show them, following every change of the choice.
class TPeopleMappingDialog : public QDialog
{
    Q_OBJECT

public:
    // How many rows the preview shows.
    static constexpr int PreviewRows = 3;

    TPeopleMappingDialog(const TTable &table, const QList<TPersonField> &mapping, int languageIndex,
                         QWidget *parent = nullptr);

    QList<TPersonField> Mapping() const;
    // The people of the preview, as PersonOfRow reads them under the current choice.
    QList<TPerson> PreviewPeople() const;

private:
    void ShowPreview();

    // The header and the rows the preview shows.
    QStringList FHeader;
    QList<QStringList> FRows;
    int FLanguageIndex;
    QTableWidget *FColumns = nullptr;
    QList<QComboBox *> FFields;
    QTextBrowser *FPreview = nullptr;
};
