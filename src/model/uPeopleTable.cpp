// Reading a spreadsheet's export (CSV or TSV) of a people list, and mapping its columns to the
// card's fields.

#include "model/uPeople.h"

#include "base/uTextCodec.h"
#include "model/uPeopleText.h"
#include "model/uVCard.h"

#include <QHash>
#include <QStringDecoder>

#include <optional>

namespace {

using People::TContactKind;

// The text of the export: by its byte-order mark; UTF-16 without one by its zero bytes; else
// UTF-8 when valid, else the Windows code page of the language in force. nullopt for bytes
// that are no text (the first zero byte's row in row).
std::optional<QString> DecodeTable(const QByteArray &bytes, int &row)
{
    // A byte-order mark decides the decoding outright and is not passed on into the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QString(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2)));
    if (bytes.startsWith("\xFE\xFF"))
        return QString(QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2)));
    // UTF-16 of Latin text without a mark: every other byte of the first ones is zero.
    const qsizetype sample = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 512);
    // Counts zero bytes at even and odd offsets. Latin text in UTF-16LE has its zero bytes at odd
    // offsets, and in UTF-16BE at even ones.
    int evenZero = 0, oddZero = 0;
    for (qsizetype i = 0; i < sample; ++i)
        if (bytes[i] == 0)
            ++(i % 2 ? oddZero : evenZero);
    // "Name" in UTF-16LE is 8 bytes with 4 zeros at odd offsets; 4*10 = 40 is more than 8*4 = 32
    // and no even byte is zero, so the text is decoded as UTF-16LE. At least 4 bytes are required
    // before this guess is made.
    if (sample >= 4 && oddZero * 10 > sample * 4 && evenZero == 0)
        return QString(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes));
    if (sample >= 4 && evenZero * 10 > sample * 4 && oddZero == 0)
        return QString(QStringDecoder(QStringDecoder::Utf16BE).decode(bytes));
    // A zero byte outside UTF-16 marks the file as binary. The row reported is the count of
    // newlines before that byte plus one, so a zero byte after two line breaks reports row 3.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) {
        row = int(bytes.left(zero).count('\n')) + 1;
        return std::nullopt;
    }
    return TextCodec::Decode8Bit(bytes);
}

// Row is the line on which the record starts, which can be earlier than the line it ends on when a
// quoted cell spans lines.
struct TRecord
{
    QStringList Cells;
    int Row = 0;
};

enum class TParseFault
{
    None,
    Quote,
    Control,
    TooMany,
};

// FaultRow is a line in the file, counted from 1, and is meaningful only when Fault is not None.
struct TParsed
{
    QList<TRecord> Records;
    TParseFault Fault = TParseFault::None;
    int FaultRow = 0;
};

// A record with no cells also counts as blank, because std::all_of is true for an empty range.
bool IsBlankRecord(const QStringList &cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString &c) { return c.trimmed().isEmpty(); });
}

// RFC 4180 records: a quoted cell may hold the delimiter, line breaks and doubled quotes.
// Stops after maxRecords records that are not blank (the header counts).
TParsed ParseRecords(const QString &text, QChar delimiter, int maxRecords)
{
    // cells and cell collect the record and the cell being read; both are emptied whenever a
    // record or cell ends.
    TParsed parsed;
    QStringList cells;
    QString cell;
    // quoted means the parser is inside quotes. wasQuoted means the current cell has already had
    // its quoted part, so a later quote in that cell is taken as text.
    bool quoted = false, wasQuoted = false;
    // row is the current line of the file, recordRow the line where the current record began, and
    // quoteRow the line where the open quote began; the Quote fault names quoteRow.
    int row = 1, recordRow = 1, quoteRow = 1;
    // Returns false only on the TooMany fault. Blank records are dropped without being counted.
    // recordRow moves to row, which the caller has already advanced past the line break.
    const auto endRecord = [&]() -> bool {
        cells << cell;
        cell.clear();
        wasQuoted = false;
        if (!IsBlankRecord(cells)) {
            // For example, ReadTable passes MaxPeople + 1: the header and 1000 rows are kept, and
            // the next non-blank record becomes the fault at its starting line.
            if (parsed.Records.size() >= maxRecords) {
                parsed.Fault = TParseFault::TooMany;
                parsed.FaultRow = recordRow;
                return false;
            }
            parsed.Records.append({cells, recordRow});
        }
        cells.clear();
        recordRow = row;
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Any control character except tab, CR and LF, even one inside quotes, stops the parse and
        // names the line it is on.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') {
            parsed.Fault = TParseFault::Control;
            parsed.FaultRow = row;
            return parsed;
        }
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one literal quote character.
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    // After the closing quote, the characters up to the next delimiter are still
                    // added to the same cell as text.
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes stay in the cell but are still counted. CRLF counts
                // once, at its LF, and a lone CR counts as a line of its own.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++row;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at the start of a cell. Any blanks before it are
        // dropped, and a quote in the middle, as in 5"3, stays as text.
        if (c == u'"' && cell.trimmed().isEmpty() && !wasQuoted) {
            cell.clear();
            quoted = wasQuoted = true;
            quoteRow = row;
        } else if (c == delimiter) {
            cells << cell;
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++row;
            if (!endRecord())
                return parsed;
        } else {
            cell += c;
        }
    }
    // An unclosed quote is reported at the line where it opened, not at the end of the file.
    if (quoted) {
        parsed.Fault = TParseFault::Quote;
        parsed.FaultRow = quoteRow;
        return parsed;
    }
    // Handles a last record that has no line break after it. A file that ends in a line break
    // leaves both empty, so no extra record is added.
    if (!cell.isEmpty() || !cells.isEmpty())
        endRecord();
    return parsed;
}

// The delimiter that gives the first records the same number of columns, the most of them.
QChar DetectDelimiter(const QString &text)
{
    // The first records are enough, and a few kilobytes keep this cheap on a large file.
    const QString head = text.left(64 * 1024);
    // Falls back to a comma. ReadTable then refuses a table with no delimiter that yields two
    // columns as ONECOLUMN.
    QChar best = u',';
    int bestColumns = 1, bestAgreeing = -1;
    // Each candidate parses at most 20 non-blank records of the head.
    for (QChar candidate : {u',', u';', u'\t'}) {
        const TParsed parsed = ParseRecords(head, candidate, 20);
        if (parsed.Records.isEmpty())
            continue;
        // The first record is the header, and its column count is what the other records are
        // compared with.
        const int columns = int(parsed.Records.first().Cells.size());
        int agreeing = 0;
        for (const TRecord &record : parsed.Records)
            agreeing += record.Cells.size() == columns ? 1 : 0;
        // A candidate must give more than one column. It wins when more records agree with the
        // header's count, and on a tie when it gives more columns; on a full tie the earlier
        // candidate stays. For example, "Vorname;Name" over "Anna;Meier" gives one column with a
        // comma but two agreeing with a semicolon, so the semicolon wins.
        if (columns > 1 && (agreeing > bestAgreeing ||
                            (agreeing == bestAgreeing && columns > bestColumns))) {
            best = candidate;
            bestColumns = columns;
            bestAgreeing = agreeing;
        }
    }
    return best;
}

// Header and Rows stay empty; only Error is set.
TTable RefusedTable(const char *key, const TFormatArgs &args)
{
    TTable table;
    table.Error = People::Message(key, args);
    return table;
}

// A header's words as compared: lower case, without accents, digits, blanks or punctuation
// ("E-mail 2 Address" and "e-mail address" are the same column kind).
QString NormalisedHeader(const QString &header)
{
    // Form D splits an accented letter into its base letter and a combining mark, and the mark is
    // not a letter, so "Téléphone" becomes "telephone". "ß" does not split and stays, which is why
    // both "strasse" and "straße" are listed.
    QString out;
    for (const QChar c : header.normalized(QString::NormalizationForm_D))
        if (c.isLetter())
            out += c.toLower();
    return out;
}

// Column names of the ten program languages and of the English exports of Outlook, Google
// Contacts and Thunderbird, normalised. Home addresses and numbers are left out on purpose: a
// business card carries the work ones.
const QHash<QString, TPersonField> &KnownHeaders()
{
    // Built once on first use, as a function-local static, and shared by all later calls.
    static const QHash<QString, TPersonField> known = [] {
        QHash<QString, TPersonField> map;
        // insert replaces any earlier entry, so a word listed twice keeps the field of its later
        // add call.
        const auto add = [&map](TPersonField field, std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names)
                map.insert(QString::fromUtf16(name), field);
        };
        using F = TPersonField;
        add(F::Titel, {u"titel", u"title", u"titre", u"titolo", u"titulo", u"titul", u"titulus",
                       u"nameprefix", u"prefix", u"akademischertitel", u"elotag"});
        // "name", "nom", "nome" and similar words land here first; GuessMapping may then turn them
        // into a name part.
        add(F::Name, {u"name", u"fullname", u"displayname", u"anzeigename", u"vollstandigername",
                      u"nomcomplet", u"nom", u"nomecompleto", u"nome", u"nombrecompleto",
                      u"nombre", u"naam", u"volledigenaam", u"nev", u"teljesnev", u"jmeno",
                      u"jmenoaprijmeni", u"celejmeno", u"meno", u"menoapriezvisko", u"celemeno",
                      u"contactname", u"kontakt"});
        // Middle names map to the given name as well. PersonOfRow joins every cell of one field
        // with spaces, so "firstname" Anna and "middlename" Maria give "Anna Maria".
        add(F::GivenName, {u"vorname", u"firstname", u"givenname", u"middlename",
                           u"additionalname", u"prenom", u"primeironome", u"voornaam",
                           u"keresztnev", u"utonev", u"krestnijmeno", u"krstnemeno",
                           u"nomedibattesimo"});
        add(F::FamilyName, {u"nachname", u"familienname", u"lastname", u"surname", u"familyname",
                            u"nomdefamille", u"cognome", u"apellido", u"apellidos", u"apelido",
                            u"apelidos", u"sobrenome", u"achternaam", u"vezeteknev", u"csaladnev",
                            u"prijmeni", u"priezvisko"});
        add(F::Firma, {u"firma", u"unternehmen", u"company", u"organization", u"organisation",
                       u"organizationname", u"societe", u"entreprise", u"azienda", u"societa",
                       u"ditta", u"empresa", u"organizacion", u"organizacao", u"bedrijf",
                       u"organisatie", u"ceg", u"cegnev", u"spolecnost", u"spolocnost",
                       u"organizace", u"organizacia", u"companyname", u"firmenname"});
        add(F::Beruf, {u"beruf", u"position", u"funktion", u"berufsbezeichnung", u"jobtitle",
                       u"organizationtitle", u"role", u"fonction", u"poste", u"profession",
                       u"metier", u"professione", u"qualifica", u"ruolo", u"mansione", u"cargo",
                       u"puesto", u"profesion", u"profissao", u"funcao", u"functie", u"beroep",
                       u"beosztas", u"foglalkozas", u"munkakor", u"funkce", u"pozice",
                       u"povolani", u"funkcia", u"pozicia", u"povolanie", u"abteilung",
                       u"department", u"service", u"reparto", u"departamento", u"afdeling",
                       u"osztaly", u"oddeleni", u"oddelenie", u"organizationdepartment"});
        // A whole-address column such as "address" or "adresse" is also taken as street, so its
        // text becomes a street line.
        add(F::Strasse, {u"strasse", u"straße", u"str", u"strassehausnummer",
                         u"straßehausnummer", u"adresse", u"anschrift", u"street", u"address",
                         u"streetaddress", u"businessstreet", u"workaddress", u"addressstreet",
                         u"rue", u"via", u"indirizzo", u"calle", u"direccion", u"domicilio",
                         u"rua", u"morada", u"endereco", u"straat", u"adres", u"utca", u"cim",
                         u"ulice", u"adresa", u"ulica"});
        add(F::PLZ, {u"plz", u"postleitzahl", u"zip", u"zipcode", u"postcode", u"postalcode",
                     u"businesspostalcode", u"workzipcode", u"addresspostalcode", u"codepostal",
                     u"cp", u"cap", u"codicepostale", u"codigopostal", u"iranyitoszam", u"irsz",
                     u"psc"});
        add(F::Ort, {u"ort", u"stadt", u"wohnort", u"city", u"town", u"businesscity",
                     u"workcity", u"addresscity", u"ville", u"localite", u"citta", u"comune",
                     u"localita", u"ciudad", u"localidad", u"poblacion", u"cidade",
                     u"localidade", u"plaats", u"woonplaats", u"stad", u"varos", u"telepules",
                     u"helyseg", u"mesto", u"obec"});
        // For exports that put postcode and town in one cell; PersonOfRow uses such a cell only
        // when no separate PLZ or Ort is filled.
        add(F::PLZOrt, {u"plzort", u"plzundort", u"postcodetown", u"zipcity", u"cpville",
                        u"codepostalville", u"capcitta", u"pscmesto", u"pscobec"});
        add(F::Land, {u"land", u"country", u"countryregion", u"businesscountryregion",
                      u"workcountry", u"addresscountry", u"pays", u"paese", u"nazione", u"pais",
                      u"orszag", u"zeme", u"stat", u"krajina"});
        add(F::Telefon, {u"telefon", u"tel", u"telefonnummer", u"telefongeschaftlich",
                         u"telefondienstlich", u"phone", u"telephone", u"phonenumber",
                         u"businessphone", u"workphone", u"phonevalue", u"telephonenumber",
                         u"numerodetelephone", u"telephoneprofessionnel", u"telefono",
                         u"telefonoufficio", u"numeroditelefono", u"telefonotrabajo",
                         u"telefone", u"telefonetrabalho", u"telefoon", u"telefoonnummer",
                         u"telefoonwerk", u"telefonszam", u"munkahelyitelefon", u"telefonprace",
                         u"telefonnicislo", u"telefonnecislo"});
        add(F::Mobil, {u"mobil", u"handy", u"mobiltelefon", u"mobilnummer", u"handynummer",
                       u"mobile", u"mobilephone", u"mobilenumber", u"cell", u"cellphone",
                       u"cellular", u"portable", u"telephoneportable", u"cellulare",
                       u"telefonocellulare", u"movil", u"telefonomovil", u"celular",
                       u"telemovel", u"mobiel", u"mobielnummer", u"mobieltelefoon", u"mobilszam",
                       u"mobilnitelefon", u"mobilnytelefon"});
        add(F::Fax, {u"fax", u"telefax", u"faxnummer", u"businessfax", u"faxnumber", u"workfax",
                     u"telecopie", u"numerodefax", u"numerofax", u"faxszam"});
        add(F::EMail, {u"email", u"mail", u"emailadresse", u"emailaddress", u"primaryemail",
                       u"emailvalue", u"courriel", u"adresseemail", u"adresseelectronique",
                       u"postaelettronica", u"indirizzoemail", u"correo", u"correoelectronico",
                       u"enderecodeemail", u"enderecoemail", u"emailadres", u"emailcim",
                       u"emailovaadresa"});
        add(F::Web, {u"web", u"website", u"webpage", u"webseite", u"homepage", u"internet",
                     u"internetseite", u"url", u"websitevalue", u"siteweb", u"siteinternet",
                     u"sitoweb", u"sitointernet", u"sitioweb", u"paginaweb", u"site",
                     u"weboldal", u"honlap", u"webovastranka", u"webovestranky", u"www"});
        return map;
    }();
    return known;
}

// Words that name the whole name alone, but one part beside the other part: German "Name"
// beside "Vorname" is the family name, Italian "Nome" beside "Cognome" the given name.
bool NamesFamilyBesideGiven(const QString &word)
{
    return word == u"name" || word == u"nom" || word == u"naam" || word == u"nev";
}
// "Nome" beside "Cognome" makes the Nome column the given name.
bool NamesGivenBesideFamily(const QString &word)
{
    return word == u"nome" || word == u"nombre" || word == u"jmeno" || word == u"meno";
}

// Drops blank parts, collapses whitespace and joins the rest with single spaces; an empty list
// gives an empty string.
QString Joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.simplified();
    return kept.join(u' ');
}

} // namespace

// Decodes the bytes, detects the delimiter, parses the records and then checks them in order:
// fault, empty, one column, column counts, cell lengths, no rows. The first failure is returned as
// a table carrying only its message.
TTable ReadTable(const QByteArray &bytes)
{
    // Registered here as well, because ReadTable can be called without ReadPeopleFile and its
    // messages need the table.
    People::RegisterTexts();
    int binaryRow = 0;
    const std::optional<QString> text = DecodeTable(bytes, binaryRow);
    if (!text)
        return RefusedTable("ID_PEOPLE_TABLE_BINARY", {TFormatArg(qlonglong(binaryRow))});
    const QChar delimiter = DetectDelimiter(*text);
    // The header and at most MaxPeople rows; one more row is the fault to report.
    TParsed parsed = ParseRecords(*text, delimiter, MaxPeople + 1);
    switch (parsed.Fault) {
    case TParseFault::None:
        break;
    case TParseFault::Quote:
        return RefusedTable("ID_PEOPLE_TABLE_QUOTE", {TFormatArg(qlonglong(parsed.FaultRow))});
    case TParseFault::Control:
        // A control character in decoded text is reported as binary, the same as a zero byte.
        return RefusedTable("ID_PEOPLE_TABLE_BINARY", {TFormatArg(qlonglong(parsed.FaultRow))});
    case TParseFault::TooMany:
        return RefusedTable("ID_PEOPLE_TOOMANY", {TFormatArg(qlonglong(parsed.FaultRow)),
                                                  TFormatArg(qlonglong(MaxPeople))});
    }
    // Every record was blank, for example in a file of empty lines.
    if (parsed.Records.isEmpty())
        return RefusedTable("ID_PEOPLE_NOPEOPLE", {});
    const QStringList header = parsed.Records.first().Cells;
    // A single header column means no delimiter split the text, which is the case DetectDelimiter
    // falls back on.
    if (header.size() < 2)
        return RefusedTable("ID_PEOPLE_TABLE_ONECOLUMN", {});
    TTable table;
    // Only the header names are trimmed; this is the form MappingKey hashes and GuessMapping
    // reads. The cells of the rows are kept as they are.
    for (const QString &name : header)
        table.Header << name.trimmed();
    for (qsizetype i = 1; i < parsed.Records.size(); ++i) {
        const TRecord &record = parsed.Records[i];
        // Every row must have exactly as many cells as the header. The message names the line
        // where the row starts and both counts.
        if (record.Cells.size() != header.size())
            return RefusedTable("ID_PEOPLE_TABLE_COLUMNS",
                                {TFormatArg(qlonglong(record.Row)),
                                 TFormatArg(qlonglong(record.Cells.size())),
                                 TFormatArg(qlonglong(header.size()))});
        for (const QString &cell : record.Cells)
            if (cell.size() > People::MaxValueChars)
                return RefusedTable("ID_PEOPLE_VALUETOOLONG",
                                    {TFormatArg(qlonglong(record.Row)),
                                     TFormatArg(qlonglong(People::MaxValueChars))});
        table.Rows.append(record.Cells);
    }
    // A header with no rows after it holds no person.
    if (table.Rows.isEmpty())
        return RefusedTable("ID_PEOPLE_NOPEOPLE", {});
    return table;
}

// Returns one field per column, so the mapping is always as long as the header.
QList<TPersonField> GuessMapping(const QStringList &header)
{
    QList<TPersonField> mapping;
    QStringList words;
    for (const QString &name : header) {
        words << NormalisedHeader(name);
        mapping << KnownHeaders().value(words.last(), TPersonField::None);
    }
    const bool given = mapping.contains(TPersonField::GivenName);
    const bool family = mapping.contains(TPersonField::FamilyName);
    // A name word is resolved only when exactly one of the name parts has already been found.
    // "Vorname","Name","Firma" becomes GivenName, FamilyName, Firma; with both parts, or neither,
    // Name stays the full name.
    for (qsizetype i = 0; i < mapping.size(); ++i) {
        if (mapping[i] != TPersonField::Name)
            continue;
        if (given && !family && NamesFamilyBesideGiven(words[i]))
            mapping[i] = TPersonField::FamilyName;
        else if (family && !given && NamesGivenBesideFamily(words[i]))
            mapping[i] = TPersonField::GivenName;
    }
    return mapping;
}

// Cells beyond the end of the mapping, and blank cells, are ignored. Several columns of one field
// are kept in column order.
TPerson PersonOfRow(const QStringList &row, const QList<TPersonField> &mapping, int languageIndex)
{
    QHash<TPersonField, QStringList> cells;
    for (qsizetype i = 0; i < row.size() && i < mapping.size(); ++i)
        if (mapping[i] != TPersonField::None && !row[i].trimmed().isEmpty())
            cells[mapping[i]] << row[i].simplified();
    const auto one = [&cells](TPersonField f) { return Joined(cells.value(f)); };
    using F = TPersonField;
    TPerson person;
    person.Titel = one(F::Titel);
    // A full-name column takes precedence; only without one is the name built from its parts in
    // the language's order.
    person.Name = one(F::Name);
    if (person.Name.isEmpty())
        person.Name = People::JoinName(one(F::GivenName), one(F::FamilyName), languageIndex);
    person.Firma = one(F::Firma);
    // Each Beruf column stays a separate line, unlike the single-line fields, which are joined.
    person.Beruf = cells.value(F::Beruf);
    const QStringList street = cells.value(F::Strasse);
    // The combined postcode-and-town cell is used only when neither PLZ nor Ort is filled. The
    // lines are then the street lines, that cell, and the country if there is one. Otherwise
    // AddressLinesOf builds the lines for the region, and any PLZOrt value is left out.
    if (!one(F::PLZOrt).isEmpty() && one(F::PLZ).isEmpty() && one(F::Ort).isEmpty()) {
        person.Adresse = street;
        person.Adresse << one(F::PLZOrt);
        if (!one(F::Land).isEmpty())
            person.Adresse << one(F::Land);
    } else {
        person.Adresse = AddressLinesOf(street, one(F::Ort), QString(), one(F::PLZ), one(F::Land),
                                        RegionOfLanguage(languageIndex));
    }
    // Sets the order of the contact lines: phone, mobile, fax, e-mail, web, with several columns
    // of one kind in column order.
    const std::pair<F, TContactKind> contacts[] = {{F::Telefon, TContactKind::Phone},
                                                   {F::Mobil, TContactKind::Mobile},
                                                   {F::Fax, TContactKind::Fax},
                                                   {F::EMail, TContactKind::EMail},
                                                   {F::Web, TContactKind::Web}};
    for (const auto &[field, kind] : contacts)
        for (const QString &value : cells.value(field))
            person.TelefonFax << People::ContactLine(kind, value, languageIndex);
    // Keeps only the first MaxFieldLines lines of each list; the rest are dropped.
    for (QStringList *lines : {&person.Beruf, &person.Adresse, &person.TelefonFax})
        if (lines->size() > People::MaxFieldLines)
            *lines = lines->mid(0, People::MaxFieldLines);
    return person;
}

TPeopleRead PeopleOfTable(const TTable &t, const QList<TPersonField> &mapping, int languageIndex)
{
    People::RegisterTexts();
    TPeopleRead result;
    // A refused table passes its own message through unchanged.
    if (!t.Error.isEmpty()) {
        result.Error = t.Error;
        return result;
    }
    // The mapping must fill a name or a company, and it must have as many entries as the header
    // has columns. Otherwise the whole table is refused.
    const bool named = std::any_of(mapping.begin(), mapping.end(), [](TPersonField f) {
        return f == TPersonField::Name || f == TPersonField::GivenName ||
               f == TPersonField::FamilyName || f == TPersonField::Firma;
    });
    if (!named || mapping.size() != t.Header.size()) {
        result.Error = People::Message("ID_PEOPLE_TABLE_NOMAPPING");
        return result;
    }
    // A row whose mapped cells are all blank gives an empty TPerson and is skipped. The row count
    // was already bounded by ReadTable, so the list stays within MaxPeople.
    for (const QStringList &row : t.Rows) {
        TPerson person = PersonOfRow(row, mapping, languageIndex);
        if (!(person == TPerson()))
            result.People.append(std::move(person));
    }
    // Every row being skipped counts as a list with no person.
    if (result.People.isEmpty())
        result.Error = People::Message("ID_PEOPLE_NOPEOPLE");
    return result;
}
