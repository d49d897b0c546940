// Reading the contacts of an address book's vCard export (2.1, 3.0, 4.0) into people.

#include "model/uPeople.h"

#include "base/uTextCodec.h"
#include "model/uPeopleText.h"
#include "model/uVCard.h"

#include <QStringDecoder>

#include <optional>

namespace {

using People::TContactKind;

// One logical line of the file: what is left of the folding and of quoted-printable soft line
// breaks, with the number of the physical line it starts on.
struct TRawLine
{
    QByteArray Text;
    int Number = 0;
};

struct TProperty
{
    QByteArray Name;                          // upper case, without a group
    QList<QPair<QByteArray, QByteArray>> Params; // names upper case; a bare 2.1 type has no name
    QByteArray Value;
    int Line = 0;

    // The parameter's values (TYPE=work,voice, TYPE=work;TYPE=voice and 2.1's bare WORK), upper
    // case.
    QList<QByteArray> Values(const QByteArray &name) const
    {
        QList<QByteArray> values;
        for (const auto &[key, value] : Params) {
            if (key == name || (key.isEmpty() && name == "TYPE"))
                for (const QByteArray &part : value.split(','))
                    values << part.trimmed().toUpper();
        }
        return values;
    }
    bool HasType(const char *type) const { return Values("TYPE").contains(QByteArray(type)); }
    bool QuotedPrintable() const
    {
        for (const auto &[key, value] : Params)
            if ((key == "ENCODING" || key.isEmpty()) && value.toUpper() == "QUOTED-PRINTABLE")
                return true;
        return false;
    }
    QByteArray Charset() const
    {
        for (const auto &[key, value] : Params)
            if (key == "CHARSET")
                return value.toUpper();
        return QByteArray();
    }
};

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_';
}

// Splits a content line into its name, parameters and value; nullopt when it is none.
std::optional<TProperty> ParseContentLine(const QByteArray &line, int number)
{
    TProperty p;
    p.Line = number;
    qsizetype i = 0;
    qsizetype nameStart = 0;
    while (i < line.size() && (IsNameChar(line[i]) || line[i] == '.')) {
        if (line[i] == '.')
            nameStart = i + 1;
        ++i;
    }
    if (i == nameStart || i >= line.size() || (line[i] != ':' && line[i] != ';'))
        return std::nullopt;
    p.Name = line.mid(nameStart, i - nameStart).toUpper();
    while (i < line.size() && line[i] == ';') {
        ++i;
        const qsizetype start = i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ';' && line[i] != ':'))) {
            if (line[i] == '"')
                quoted = !quoted;
            ++i;
        }
        if (i >= line.size())
            return std::nullopt;
        const QByteArray param = line.mid(start, i - start);
        const qsizetype eq = param.indexOf('=');
        QByteArray key = eq < 0 ? QByteArray() : param.left(eq).trimmed().toUpper();
        QByteArray value = (eq < 0 ? param : param.mid(eq + 1)).trimmed();
        value.replace('"', QByteArray());
        // 2.1's bare "QUOTED-PRINTABLE" and "BASE64" are encodings, bare "WORK" a type.
        p.Params.append({key, value});
    }
    p.Value = line.mid(i + 1);
    return p;
}

QByteArray DecodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '=') {
            out += c;
            continue;
        }
        const auto hex = [](char h) -> int {
            if (h >= '0' && h <= '9')
                return h - '0';
            if (h >= 'A' && h <= 'F')
                return h - 'A' + 10;
            if (h >= 'a' && h <= 'f')
                return h - 'a' + 10;
            return -1;
        };
        if (i + 2 < in.size()) {
            const int hi = hex(in[i + 1]), lo = hex(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        // A lone "=" is kept as it stands.
        out += c;
    }
    return out;
}

// The text of a value in the property's charset; nullopt for a charset we cannot read.
std::optional<QString> DecodeCharset(const QByteArray &bytes, const QByteArray &charset)
{
    if (charset.isEmpty()) {
        // Without a charset: UTF-8 (3.0, 4.0 and most 2.1 writers), else the Windows code page
        // older Windows address books wrote.
        return TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                             : TextCodec::DecodeWindows1252(bytes);
    }
    if (charset == "UTF-8" || charset == "UTF8" || charset == "US-ASCII" || charset == "ASCII")
        return TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes)
                                             : TextCodec::DecodeWindows1252(bytes);
    if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "ISO8859-1")
        return QString::fromLatin1(bytes);
    if (charset == "WINDOWS-1252" || charset == "CP1252")
        return TextCodec::DecodeWindows1252(bytes);
    if (charset == "WINDOWS-1250" || charset == "CP1250")
        return TextCodec::DecodeWindows1250(bytes);
    if (charset == "ISO-8859-15" || charset == "LATIN-9" || charset == "LATIN9") {
        QString text = QString::fromLatin1(bytes);
        // The eight places where Latin-9 differs from Latin-1.
        for (QChar &c : text) {
            switch (c.unicode()) {
            case 0xA4: c = QChar(0x20AC); break;
            case 0xA6: c = QChar(0x0160); break;
            case 0xA8: c = QChar(0x0161); break;
            case 0xB4: c = QChar(0x017D); break;
            case 0xB8: c = QChar(0x017E); break;
            case 0xBC: c = QChar(0x0152); break;
            case 0xBD: c = QChar(0x0153); break;
            case 0xBE: c = QChar(0x0178); break;
            default: break;
            }
        }
        return text;
    }
    // Others (ISO-8859-2, KOI8-R ...) where the toolkit knows them.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A value split at unescaped separators (';' between the parts of N and ADR, ',' between
// several values), each part unescaped.
QStringList Components(const QString &value, QChar separator)
{
    QStringList parts(1);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString Unescaped(const QString &value)
{
    return Components(value, QChar(0)).join(QString());
}

QStringList LinesOf(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

// One card's properties made a person.
struct TCardReader
{
    int Language = 0;
    QString Given, Family, Additional, Prefix, Suffix, Formatted, Org;
    QStringList OrgUnits, Titles;
    struct TAdr
    {
        QStringList Lines;
        bool Work = false, Home = false, Label = false;
    };
    QList<TAdr> Addresses;
    struct TEntry
    {
        TContactKind Kind;
        QString Value;
        bool Home;
    };
    QList<TEntry> Entries;

    void Add(const TProperty &p, const QString &value)
    {
        const QByteArray &n = p.Name;
        if (n == "N") {
            const QStringList parts = Components(value, u';');
            Family = parts.value(0).simplified();
            Given = parts.value(1).simplified();
            Additional = parts.value(2).simplified();
            Prefix = parts.value(3).simplified();
            Suffix = parts.value(4).simplified();
            // Several given names or prefixes are separated by commas.
            for (QString *part : {&Family, &Given, &Additional, &Prefix, &Suffix})
                part->replace(u',', u' ');
        } else if (n == "FN") {
            Formatted = Unescaped(value).simplified();
        } else if (n == "ORG") {
            const QStringList parts = Components(value, u';');
            Org = parts.value(0).simplified();
            for (qsizetype i = 1; i < parts.size(); ++i)
                if (!parts[i].trimmed().isEmpty())
                    OrgUnits << parts[i].simplified();
        } else if (n == "TITLE" || n == "ROLE") {
            const QString title = Unescaped(value).simplified();
            if (!title.isEmpty() && !Titles.contains(title))
                Titles << title;
        } else if (n == "ADR") {
            const QStringList parts = Components(value, u';');
            QStringList street = LinesOf(parts.value(2));
            // The post office box and the extended address ("2. OG") go before the street.
            street = LinesOf(parts.value(0)) + LinesOf(parts.value(1)) + street;
            TAdr adr;
            adr.Lines = AddressLinesOf(street, parts.value(3), parts.value(4), parts.value(5),
                                       parts.value(6), RegionOfLanguage(Language));
            adr.Work = p.HasType("WORK");
            adr.Home = p.HasType("HOME");
            if (!adr.Lines.isEmpty())
                Addresses << adr;
        } else if (n == "LABEL") {
            TAdr adr;
            adr.Lines = LinesOf(Unescaped(value));
            adr.Work = p.HasType("WORK");
            adr.Home = p.HasType("HOME");
            adr.Label = true;
            if (!adr.Lines.isEmpty())
                Addresses << adr;
        } else if (n == "TEL") {
            QString number = Unescaped(value).simplified();
            if (number.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            const TContactKind kind = p.HasType("FAX")    ? TContactKind::Fax
                                      : p.HasType("CELL") ? TContactKind::Mobile
                                                          : TContactKind::Phone;
            if (!number.isEmpty())
                Entries << TEntry{kind, number, p.HasType("HOME") && !p.HasType("WORK")};
        } else if (n == "EMAIL") {
            QString mail = Unescaped(value).simplified();
            if (mail.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
                mail = mail.mid(7);
            if (!mail.isEmpty())
                Entries << TEntry{TContactKind::EMail, mail,
                                  p.HasType("HOME") && !p.HasType("WORK")};
        } else if (n == "URL") {
            const QString url = Unescaped(value).simplified();
            if (!url.isEmpty())
                Entries << TEntry{TContactKind::Web, url, p.HasType("HOME") && !p.HasType("WORK")};
        }
    }

    TPerson Person() const
    {
        TPerson person;
        person.Titel = Prefix;
        QString given = Given;
        if (!Additional.isEmpty())
            given += (given.isEmpty() ? QString() : QStringLiteral(" ")) + Additional;
        person.Name = People::JoinName(given, Family, Language);
        if (!Suffix.isEmpty() && !person.Name.isEmpty())
            person.Name += u' ' + Suffix;
        if (person.Name.isEmpty()) {
            // Only the formatted name: without the title it may begin with.
            person.Name = Formatted;
            if (!Prefix.isEmpty() && person.Name.startsWith(Prefix + u' '))
                person.Name = person.Name.mid(Prefix.size() + 1);
            if (person.Name == Org)
                person.Name.clear();
        }
        person.Firma = Org;
        person.Beruf = Titles + OrgUnits;
        // The work address; else the first one that is not a home address; else the first.
        // Where the card has both, the label (the address as printed) wins over its parts.
        const auto pick = [this](auto accept) -> const TAdr * {
            const TAdr *found = nullptr;
            for (const TAdr &adr : Addresses)
                if (accept(adr) && (!found || (adr.Label && !found->Label)))
                    found = &adr;
            return found;
        };
        const TAdr *adr = pick([](const TAdr &a) { return a.Work; });
        if (!adr)
            adr = pick([](const TAdr &a) { return !a.Home; });
        if (!adr)
            adr = pick([](const TAdr &) { return true; });
        if (adr)
            person.Adresse = adr->Lines;
        // A business card carries the work numbers: home ones only where a kind has no other.
        for (const TEntry &entry : Entries) {
            if (entry.Home) {
                const bool other = std::any_of(Entries.begin(), Entries.end(), [&](const TEntry &e) {
                    return e.Kind == entry.Kind && !e.Home;
                });
                if (other)
                    continue;
            }
            const QString line = People::ContactLine(entry.Kind, entry.Value, Language);
            if (!person.TelefonFax.contains(line))
                person.TelefonFax << line;
        }
        for (QStringList *lines : {&person.Beruf, &person.Adresse, &person.TelefonFax})
            if (lines->size() > People::MaxFieldLines)
                *lines = lines->mid(0, People::MaxFieldLines);
        return person;
    }
};

TPeopleRead Refused(const char *key, const TFormatArgs &args)
{
    TPeopleRead result;
    result.Error = People::Message(key, args);
    return result;
}

// The physical lines of the text: at CR LF, LF or CR.
QList<TRawLine> PhysicalLines(const QByteArray &bytes)
{
    QList<TRawLine> lines;
    qsizetype start = 0;
    int number = 1;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append({bytes.mid(start, i - start), number++});
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

bool EncodedQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray head = (colon < 0 ? line : line.left(colon)).toUpper();
    return head.contains("QUOTED-PRINTABLE");
}

} // namespace

TPeopleRead ReadVCards(const QByteArray &input, int languageIndex)
{
    People::RegisterTexts();
    QByteArray bytes = input;
    // An export saved as UTF-16 (some Windows tools) is read as the UTF-8 it stands for.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        bytes = QString(decoder.decode(bytes.mid(2))).toUtf8();
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    // Logical lines: a line starting with a blank or a tab continues the one before (the blank
    // dropped); a quoted-printable value ending in "=" continues on the next line.
    QList<TRawLine> logical;
    const QList<TRawLine> physical = PhysicalLines(bytes);
    for (qsizetype i = 0; i < physical.size(); ++i) {
        const TRawLine &line = physical[i];
        if (!logical.isEmpty() && !line.Text.isEmpty() &&
            (line.Text[0] == ' ' || line.Text[0] == '\t')) {
            logical.last().Text += line.Text.mid(1);
            continue;
        }
        logical.append(line);
        while (EncodedQuotedPrintable(logical.last().Text) && logical.last().Text.endsWith('=') &&
               i + 1 < physical.size()) {
            logical.last().Text.chop(1);
            logical.last().Text += physical[++i].Text;
        }
    }

    TPeopleRead result;
    std::optional<TCardReader> card;
    int cardStart = 0;
    for (const TRawLine &line : logical) {
        if (line.Text.trimmed().isEmpty())
            continue;
        const std::optional<TProperty> property = ParseContentLine(line.Text, line.Number);
        if (!property) {
            // Outside a card (a mail header, a note before the first card) nothing is read;
            // inside, a line that is no property is a fault of the file, never data.
            if (card)
                return Refused("ID_PEOPLE_VCARD_LINE", {TFormatArg(qlonglong(line.Number))});
            continue;
        }
        const QByteArray value = property->Value.trimmed().toUpper();
        if (property->Name == "BEGIN" && value == "VCARD") {
            if (card)
                return Refused("ID_PEOPLE_VCARD_NESTED", {TFormatArg(qlonglong(line.Number))});
            if (result.People.size() >= MaxPeople)
                return Refused("ID_PEOPLE_TOOMANY", {TFormatArg(qlonglong(line.Number)),
                                                     TFormatArg(qlonglong(MaxPeople))});
            card.emplace();
            card->Language = languageIndex;
            cardStart = line.Number;
            continue;
        }
        if (!card)
            continue;
        if (property->Name == "END" && value == "VCARD") {
            TPerson person = card->Person();
            if (!(person == TPerson()))
                result.People.append(std::move(person));
            card.reset();
            continue;
        }
        static const QByteArrayList used = {"N", "FN", "ORG", "TITLE", "ROLE", "ADR", "LABEL",
                                            "TEL", "EMAIL", "URL"};
        if (!used.contains(property->Name))
            continue;
        QByteArray raw = property->Value;
        if (property->QuotedPrintable())
            raw = DecodeQuotedPrintable(raw);
        const std::optional<QString> text = DecodeCharset(raw, property->Charset());
        if (!text)
            return Refused("ID_PEOPLE_VCARD_CHARSET",
                           {TFormatArg(qlonglong(line.Number)),
                            TFormatArg(QString::fromLatin1(property->Charset()))});
        if (text->size() > People::MaxValueChars)
            return Refused("ID_PEOPLE_VALUETOOLONG", {TFormatArg(qlonglong(line.Number)),
                                                      TFormatArg(qlonglong(People::MaxValueChars))});
        card->Add(*property, *text);
    }
    if (card)
        return Refused("ID_PEOPLE_VCARD_NOEND", {TFormatArg(qlonglong(cardStart))});
    if (result.People.isEmpty())
        return Refused("ID_PEOPLE_NOPEOPLE", {});
    return result;
}
