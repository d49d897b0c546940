#pragma once

class QObject;
class QString;
class TDocument;

// File > Open, Save and Save as on card data files, and the contact saved as a vCard: the file
// questions and error boxes around the document's ReadFromFile and WriteToFile (WriteVCardFile),
// asked through the installed user interaction.
namespace CardFileCommands {

// Asks for a card file and reads it; false when cancelled or the file holds no card.
bool Open(TDocument &document, QObject *over = nullptr);
// Writes the card to its file, or asks for one (SaveAs) when it has none or its file is
// write-protected (which is said first). A failure is shown in an error box naming the file
// and the reason; the card stays modified.
bool Save(TDocument &document, QObject *over = nullptr);
// Asks for a file (again while the chosen one is write-protected) and writes the card there.
bool SaveAs(TDocument &document, QObject *over = nullptr);

// Asks for a file (again while the chosen one is write-protected) and writes the card's contact
// there as a vCard, the text its QR codes carry. A failure is shown as Save shows it.
bool SaveVCard(const TDocument &document, QObject *over = nullptr);

// Refuses a chosen file that exists but cannot be written; true when the path is usable.
bool IsWritableChoice(const QString &path);

// Registers the texts of the commands with the localiser.
void RegisterDefaults();

} // namespace CardFileCommands
