#pragma once

class QWidget;
class TDocument;

// The team commands of the File menu and the own-data page: they ask for the file, read it,
// ask what the file leaves open (which contact, which column is which field) and hand the
// result to the card. A file that cannot be taken is reported with the reader's reason and
// changes nothing.
namespace PeopleCommands {

// "Aus vCard übernehmen…": one contact of a vCard file into the own data (of the person shown,
// where the card has a list). False when nothing was taken.
bool ImportVCard(TDocument &document, QWidget *parent);
// "Personenliste…": the people of a vCard file or of a spreadsheet's CSV/TSV export, its
// columns mapped to the card's fields by the user, become the card's list. False when nothing
// was taken.
bool ImportPeople(TDocument &document, QWidget *parent);
// Ends the list: the card keeps the data of the person shown.
void RemovePeople(TDocument &document);

} // namespace PeopleCommands
