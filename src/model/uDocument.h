#pragma once

#include "images/uDIB.h"
#include "images/uDIBFilter.h"
#include "model/uBogenlayout.h"
#include "model/uKartenlayout.h"
#include "model/uPeople.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The card being designed: the personal data, the two logos with their faded copies, the
// printing options, every built-in template with a copy of the chosen one, and the sheet
// geometry. Exactly one exists; the main window owns it.
//
// Changed() follows every setter, logo change or load that really changes what the card holds
// or how it is drawn, once per operation: the views refresh from it. The modified mark and the
// file name are not part of it.
class TDocument : public QObject
{
    Q_OBJECT

public:
    TDocument();
    ~TDocument();
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // Registers the sample card and the card-file messages with the localiser (their first use
    // does it too). Runs once at program start, before any language is loaded.
    static void RegisterDefaults();

    // The own data: the card's one person, or the person shown from a list (TShowPerson).
    const QString &Titel() const { return FShown ? FShown->Titel : FTitel; }
    const QString &Name() const { return FShown ? FShown->Name : FName; }
    const QString &Firma() const { return FShown ? FShown->Firma : FFirma; }
    const QStringList &Beruf() const { return FShown ? FShown->Beruf : FBeruf; }
    const QStringList &Adresse() const { return FShown ? FShown->Adresse : FAdresse; }
    const QStringList &TelefonFax() const { return FShown ? FShown->TelefonFax : FTelefonFax; }
    const QStringList &BackText1() const { return FBackText1; }
    const QStringList &BackText2() const { return FBackText2; }
    const QStringList &KlappTextInnen() const { return FKlappTextInnen; }
    const QStringList &KlappTextAussen() const { return FKlappTextAussen; }
    bool MitRueckseite() const { return FMitRueckseite; }
    quint8 Kartentyp() const { return FKartentyp; }
    bool Modified() const { return FModified; }
    const QString &FileName() const { return FFileName; }

    // Setters of the typed data mark the card modified. A single-line field, and every line of
    // a multi-line one, is kept without line breaks (SingleLine): a card file holds one line
    // per value.
    void SetTitel(const QString &value);
    void SetName(const QString &value);
    void SetBeruf(const QStringList &lines);
    void SetAdresse(const QStringList &lines);
    void SetTelefonFax(const QStringList &lines);
    void SetBackText1(const QStringList &lines);
    void SetBackText2(const QStringList &lines);
    void SetKlappTextInnen(const QStringList &lines);
    void SetKlappTextAussen(const QStringList &lines);
    void SetMitRueckseite(bool value);
    // Switches the sheet geometry with the kind; not a change of the card's content. A chosen
    // sheet of the same kind stays; otherwise the built-in default of the kind is taken.
    void SetKartentyp(quint8 kind);
    // The stock the card is printed on; its kind (standard or folded) becomes the card's kind.
    // Like the kind, not a change of the card's content.
    void SetBogenlayout(const TBogenlayout &sheet);

    // A team: the same design for a list of people. Without a list the card is one person's,
    // as the own-data fields hold it. With one, the own-data fields show the current person,
    // and editing a field changes that person in the list.
    const TPeople &People() const { return FPeople; }
    // The person the own-data fields show; -1 without a list.
    int CurrentPerson() const { return FPeople.isEmpty() ? -1 : FCurrentPerson; }
    // A new list (an empty one ends the team): the first person becomes the current one.
    void SetPeople(const TPeople &people);
    // Shows another person of the list in the own-data fields; not a change of the card.
    void SetCurrentPerson(int index);
    // The own-data fields as a person.
    TPerson CurrentData() const;
    // Fills the own-data fields (and so the current person of a list).
    void ApplyPerson(const TPerson &person);
    static constexpr int MaxPeople = ::MaxPeople;

    // While it lives, the document's getters of the own data answer with the given person's
    // data instead: how the print job draws each person with the one design. It changes
    // nothing the document holds and announces nothing. It shows its own copy of the person
    // (cheap: the texts are shared), so a person from a temporary list stays valid.
    class TShowPerson
    {
    public:
        TShowPerson(const TDocument &document, const TPerson &person);
        ~TShowPerson();
        TShowPerson(const TShowPerson &) = delete;
        TShowPerson &operator=(const TShowPerson &) = delete;

    private:
        const TDocument &FDocument;
        const TPerson *FBefore;
        const TPerson FPerson;
    };

    // A QR code with the card's own contact in place of the logo of that side.
    bool QRCodeVorderseite() const { return FQRCodeVorderseite; }
    bool QRCodeRueckseite() const { return FQRCodeRueckseite; }
    // The option of a side as the renderers pass it: 0 front, anything else back.
    bool QRCodeOnSide(quint8 side) const
    {
        return side == 0 ? FQRCodeVorderseite : FQRCodeRueckseite;
    }
    void SetQRCodeVorderseite(bool value);
    void SetQRCodeRueckseite(bool value);
    // The items of the contact the user left out of the code (keys of VCardItems); older
    // cards leave out nothing.
    const QStringList &QRCodeOhne() const { return FQRCodeOhne; }
    void SetQRCodeOhne(const QStringList &keys);
    // The back of a two-sided card carries the code large, in the middle, instead of in the
    // logo's box.
    bool QRCodeGross() const { return FQRCodeGross; }
    void SetQRCodeGross(bool value);
    // The front of a one-sided card carries the code large beside or below its texts, where
    // the layout leaves room for it.
    bool QRCodeGrossVorderseite() const { return FQRCodeGrossVorderseite; }
    void SetQRCodeGrossVorderseite(bool value);
    // The code carries the contact as a MECARD (shorter, without a fax) instead of a vCard.
    bool QRCodeMeCard() const { return FQRCodeMeCard; }
    void SetQRCodeMeCard(bool value);

    // Options of the drawing; they do not mark the card modified. A non-empty font name
    // replaces the font of every text; lines are drawn only while LinienAnzeigen is on.
    const QString &Fontname() const { return FFontname; }
    bool LinienAnzeigen() const { return FLinienAnzeigen; }
    bool TextZentrierenRueckseite() const { return FTextZentrierenRueckseite; }
    void SetFontname(const QString &name);
    void SetLinienAnzeigen(bool show);
    void SetTextZentrierenRueckseite(bool centre);

    TDIB &Logo() { return *FLogo; }
    TDIB &LogoRueckseite() { return *FLogoRueckseite; }
    TDIB &LogoWatermark() { return *FLogoWatermark; }
    TDIB &LogoRueckseiteWatermark() { return *FLogoRueckseiteWatermark; }
    const TDIB &Logo() const { return *FLogo; }
    const TDIB &LogoRueckseite() const { return *FLogoRueckseite; }
    const TDIB &LogoWatermark() const { return *FLogoWatermark; }
    const TDIB &LogoRueckseiteWatermark() const { return *FLogoRueckseiteWatermark; }

    TKartenlayoutList &Kartenlayouts() { return FKartenlayouts; }
    const TKartenlayoutList &Kartenlayouts() const { return FKartenlayouts; }
    TKartenlayout &Kartenlayout() { return FKartenlayout; }
    const TKartenlayout &Kartenlayout() const { return FKartenlayout; }
    TBogenlayout &Bogenlayout() { return FBogenlayout; }
    const TBogenlayout &Bogenlayout() const { return FBogenlayout; }

    void SelectLayout(const TKartenlayout &layout);
    void LoadTemplates(bool landscapeOnly);
    // Appends the text of each named data field, in order; names compare case-insensitively.
    void ResolveDataFields(const QStringList &names, QStringList &lines) const;
    // A new card: texts, logos, file name and the QR code options emptied; the other options
    // and the layout kept.
    void Clear();

    // Largest card data file that is opened (a card is a few kilobytes), and the most lines
    // read into one multi-line field.
    static constexpr qint64 MaxCardFileBytes = 1024 * 1024;
    static constexpr int MaxCardLines = 1000;

    // The card data file. WriteToFile never leaves a half-written file at `path`: the new card
    // goes to a temporary file first, the previous version is kept as ".bak", and only then the
    // new file takes the path. On failure the old file is untouched and LastWriteError says why.
    bool WriteToFile(const QString &path);
    bool ReadFromFile(const QString &path);
    const QString &LastWriteError() const { return FLastWriteError; }
    static QString BackupPath(const QString &path);
    // The text with every character that would end a line of a card file (CR, LF, vertical
    // tab, form feed, the Unicode line and paragraph separators, NUL) made a blank; CR LF
    // becomes one blank.
    static QString SingleLine(const QString &text);

    // The card stored in the settings under "Daten\" + slot, with the card file it is linked
    // to and whether it holds changes not saved there (then it reads back modified).
    void LoadFromRegistry(const QString &slot);
    void SaveToRegistry(const QString &slot);
    void LoadDefault();
    void SaveDefault();

    static bool IsRotated(const TKartenlayout &layout, const TBogenlayout &sheet);

    // Faded copy: every channel v becomes round-half-even(0.15 v + 216.75), at most 255.
    static const TLookupTable &WatermarkTable();

    // The sizes the logos are kept at: every logo box of the layouts at print resolution.
    static DIBLib::TLogoBounds LogoBounds(const TKartenlayoutList &layouts);

signals:
    void Changed();

private:
    // Holds the notices of an operation that changes several things back until its end.
    class TChangeBatch;
    void Announce();
    // Sets a field of the card's data: marks the card modified, announces a real change.
    template <class T> void SetData(T &field, const T &value);
    // Sets a field that does not mark the card modified; announces a real change.
    template <class T> void SetOption(T &field, const T &value);

    void UpdateWatermark(const TDIB &logo, TDIB &watermark);
    void LoadSampleData();
    void SelectLayoutByName(const QString &name);
    void LoadLogo(TDIB &logo, const QString &path);
    // Copies the own-data fields into the current person of the list, if there is one.
    void StoreCurrentPerson();
    void ShowPersonFields(const TPerson &person);

    QString FTitel, FName, FFirma;
    QStringList FBeruf, FAdresse, FTelefonFax, FBackText1, FBackText2, FKlappTextInnen,
        FKlappTextAussen;
    bool FMitRueckseite = false;
    quint8 FKartentyp = 0;
    bool FQRCodeVorderseite = false;
    bool FQRCodeRueckseite = false;
    QStringList FQRCodeOhne;
    bool FQRCodeGross = false;
    bool FQRCodeGrossVorderseite = false;
    bool FQRCodeMeCard = false;
    std::unique_ptr<TDIB> FLogo, FLogoRueckseite, FLogoWatermark, FLogoRueckseiteWatermark;
    TKartenlayoutList FKartenlayouts;
    TKartenlayout FKartenlayout;
    TBogenlayout FBogenlayout;
    QString FFileName;
    bool FModified = false;
    QString FLastWriteError;
    QString FFontname;
    bool FLinienAnzeigen = true;
    bool FTextZentrierenRueckseite = false;
    TPeople FPeople;
    int FCurrentPerson = 0;
    mutable const TPerson *FShown = nullptr;
    int FBatchDepth = 0;
    bool FChangePending = false;
};
