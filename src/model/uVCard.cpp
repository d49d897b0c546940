#include "model/uVCard.h"

#include "base/uTargetFile.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

enum class TKind
{
    Voice,
    Fax,
    Cell,
    Email,
    Url,
};

struct TPrefix
{
    const char16_t *Word;
    TKind Kind;
};

// The labels people put before a contact line, in the ten program languages and in the short
// one-letter style of modern cards. Matched case-insensitively as whole words, with or without
// a full stop; the longest match wins, so "Telefax" is a fax and "Tel" a telephone.
const TPrefix Prefixes[] = {
    // telephone
    {u"telefon", TKind::Voice},      {u"telephone", TKind::Voice},  {u"téléphone", TKind::Voice},
    {u"telefono", TKind::Voice},     {u"teléfono", TKind::Voice},   {u"telefone", TKind::Voice},
    {u"telefoon", TKind::Voice},     {u"phone", TKind::Voice},      {u"tel", TKind::Voice},
    {u"tél", TKind::Voice},          {u"tlf", TKind::Voice},        {u"tfno", TKind::Voice},
    {u"telf", TKind::Voice},         {u"fon", TKind::Voice},        {u"ph", TKind::Voice},
    {u"t", TKind::Voice},
    // fax
    {u"telefax", TKind::Fax},        {u"fax", TKind::Fax},          {u"f", TKind::Fax},
    // mobile
    {u"mobiltelefon", TKind::Cell},  {u"mobile", TKind::Cell},      {u"mobil", TKind::Cell},
    {u"mobilní", TKind::Cell},       {u"mobiel", TKind::Cell},      {u"mob", TKind::Cell},
    {u"handy", TKind::Cell},         {u"cellulare", TKind::Cell},   {u"cell", TKind::Cell},
    {u"cel", TKind::Cell},           {u"móvil", TKind::Cell},       {u"movil", TKind::Cell},
    {u"telemóvel", TKind::Cell},     {u"telemovel", TKind::Cell},   {u"tlm", TKind::Cell},
    {u"portable", TKind::Cell},      {u"port", TKind::Cell},        {u"gsm", TKind::Cell},
    {u"m", TKind::Cell},
    // e-mail
    {u"e-mail", TKind::Email},       {u"email", TKind::Email},      {u"mail", TKind::Email},
    {u"courriel", TKind::Email},     {u"mél", TKind::Email},        {u"correo", TKind::Email},
    {u"e-posta", TKind::Email},      {u"e", TKind::Email},
    // web
    {u"internet", TKind::Url},       {u"homepage", TKind::Url},     {u"website", TKind::Url},
    {u"webseite", TKind::Url},       {u"web", TKind::Url},          {u"url", TKind::Url},
    {u"site", TKind::Url},           {u"sito", TKind::Url},         {u"sitio", TKind::Url},
    {u"weboldal", TKind::Url},       {u"www", TKind::Url},          {u"w", TKind::Url},
};

// The longest label at pos that ends at a word boundary; its length, or 0.
qsizetype MatchPrefix(const QString &line, qsizetype pos, TKind &kind)
{
    qsizetype best = 0;
    for (const TPrefix &prefix : Prefixes) {
        const QStringView word(prefix.Word);
        const qsizetype end = pos + word.size();
        if (word.size() <= best || end > line.size())
            continue;
        if (QStringView(line).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            continue;
        if (end < line.size() && line[end].isLetter())
            continue;
        // A single letter is a label only when set off by a colon or a blank ("T: 0199",
        // "M 0171", "E. a@b.de"), never the start of "e.meier@example.com".
        if (word.size() == 1 && end < line.size() && line[end] != u':' && !line[end].isSpace()) {
            const bool stopThenBlank = line[end] == u'.' && end + 1 < line.size() &&
                                       (line[end + 1].isSpace() || line[end + 1] == u':');
            if (!stopThenBlank)
                continue;
        }
        // "www.example.com" is a web address by its form, not a label before one.
        if (word == u"www" && end < line.size() && line[end] == u'.' && end + 1 < line.size() &&
            !line[end + 1].isSpace())
            continue;
        best = word.size();
        kind = prefix.Kind;
    }
    return best;
}

bool IsEmailForm(const QString &value)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^[^\s@<>(),;:"]+@[^\s@<>(),;:"]+\.[^\s@<>(),;:".]{2,}$)"));
    return re.match(value).hasMatch();
}

bool IsUrlForm(const QString &value)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:https?://)?(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+)"
                       R"(\p{L}{2,}(?::\d{1,5})?(?:[/?#]\S*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return !value.contains(u'@') && re.match(value).hasMatch();
}

bool IsPhoneForm(const QString &value)
{
    static const QRegularExpression re(QStringLiteral(R"(^\+?[\d\s()/.\x{2013}-]+$)"));
    if (!re.match(value).hasMatch())
        return false;
    return std::count_if(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }) >= 3;
}

struct TContact
{
    std::vector<TKind> Kinds;
    QString Value;
};

// One contact entry: the labels before it (several for "Tel./Fax"), then the value. An entry
// whose value does not have the form its label promises, or whose label is unknown, is dropped.
std::optional<TContact> ParseContact(const QString &text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return std::nullopt;
    TContact contact;
    qsizetype pos = 0;
    for (;;) {
        TKind kind;
        const qsizetype len = MatchPrefix(line, pos, kind);
        if (len == 0)
            break;
        qsizetype next = pos + len;
        if (next < line.size() && line[next] == u'.')
            ++next;
        while (next < line.size() && line[next].isSpace())
            ++next;
        // "Tel./Fax:", "Telefon & Fax"
        if (next < line.size() && (line[next] == u'/' || line[next] == u'&' || line[next] == u',')) {
            qsizetype after = next + 1;
            while (after < line.size() && line[after].isSpace())
                ++after;
            TKind other;
            if (MatchPrefix(line, after, other) > 0) {
                contact.Kinds.push_back(kind);
                pos = after;
                continue;
            }
        }
        contact.Kinds.push_back(kind);
        pos = next;
        break;
    }
    QString value;
    if (!contact.Kinds.empty()) {
        qsizetype start = pos;
        while (start < line.size() && (line[start].isSpace() || line[start] == u':'))
            ++start;
        value = line.mid(start).trimmed();
    } else {
        // "Skype: xyz", "USt-IdNr.: DE123": a label of its own that is none of ours.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && !line.mid(colon + 1).startsWith(QStringLiteral("//"))) {
            const QString label = line.left(colon);
            if (!label.contains(u'@') &&
                std::none_of(label.begin(), label.end(), [](QChar c) { return c.isDigit(); }))
                return std::nullopt;
        }
        value = line;
    }
    if (value.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        value = value.mid(7);
    if (value.isEmpty())
        return std::nullopt;

    if (contact.Kinds.empty()) {
        if (IsEmailForm(value))
            contact.Kinds.push_back(TKind::Email);
        else if (IsUrlForm(value))
            contact.Kinds.push_back(TKind::Url);
        else if (IsPhoneForm(value))
            contact.Kinds.push_back(TKind::Voice);
        else
            return std::nullopt;
    } else {
        for (TKind kind : contact.Kinds) {
            const bool fits = kind == TKind::Email ? IsEmailForm(value)
                              : kind == TKind::Url ? IsUrlForm(value)
                                                   : IsPhoneForm(value);
            if (fits)
                continue;
            // What looked like a label was the start of an address ("tel.example.com").
            if (IsEmailForm(line))
                return TContact{{TKind::Email}, line};
            if (IsUrlForm(line))
                return TContact{{TKind::Url}, line};
            return std::nullopt;
        }
    }
    contact.Value = value;
    return contact;
}

// A line may hold several entries set apart by a bar, a middle dot or a wide gap
// ("Tel. 0199 123 · Fax 0199 124"); it is split only when every part is an entry.
std::vector<TContact> ParseContactLine(const QString &line)
{
    static const QRegularExpression separators(QStringLiteral(R"(\s*[|\x{00B7}\x{2022}]\s*|\t+|\s{3,})"));
    const QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    std::vector<TContact> contacts;
    if (parts.size() > 1) {
        for (const QString &part : parts) {
            std::optional<TContact> c = ParseContact(part);
            if (!c) {
                contacts.clear();
                break;
            }
            contacts.push_back(std::move(*c));
        }
        if (!contacts.empty())
            return contacts;
    }
    if (std::optional<TContact> c = ParseContact(line))
        contacts.push_back(std::move(*c));
    return contacts;
}

// --- names -----------------------------------------------------------------------------------

struct TNameParts
{
    QString Family;
    QString Given;
};

bool IsNameParticle(const QString &word)
{
    static const char16_t *const particles[] = {
        u"von", u"van", u"vom", u"de", u"der", u"den", u"del", u"della", u"di", u"da",
        u"das", u"do", u"dos", u"du", u"la", u"le", u"ter", u"ten", u"zu", u"zum", u"zur", u"y"};
    return std::any_of(std::begin(particles), std::end(particles),
                       [&](const char16_t *p) { return word == QStringView(p); });
}

TNameParts SplitName(const QString &name, TNameOrder order)
{
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    TNameParts parts;
    if (words.isEmpty())
        return parts;
    if (words.size() == 1) {
        parts.Family = words[0];
        return parts;
    }
    switch (order) {
    case TNameOrder::FamilyFirst:
        parts.Family = words[0];
        parts.Given = words.mid(1).join(u' ');
        return parts;
    case TNameOrder::GivenThenFamilies:
        parts.Given = words[0];
        parts.Family = words.mid(1).join(u' ');
        return parts;
    case TNameOrder::GivenFirst:
        break;
    }
    // The last word, with the lower-case particles before it ("Jan de Vries").
    qsizetype first = words.size() - 1;
    while (first > 1 && IsNameParticle(words[first - 1]))
        --first;
    parts.Given = words.mid(0, first).join(u' ');
    parts.Family = words.mid(first).join(u' ');
    return parts;
}

// --- address ---------------------------------------------------------------------------------

struct TAddress
{
    QString Street;
    QString Locality;
    QString Region;
    QString PostalCode;
    QString Country;
    bool Structured = false;
};

bool HasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Postal code and town on one line: "98765 Musterdorf", "D-98765 Musterdorf", "69003 Lyon",
// "1200-195 Lisboa", "3512 AB Utrecht", "123 45 Vzorovice", "40121 Bologna BO".
const QRegularExpression &PostalTownLine()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^((?:[A-Z]{1,3}-)?(?:\d{4} [A-Z]{2}(?= )|\d{4}-\d{3}|\d{3} \d{2}|\d{4,5}))\s+)"
        R"((\D.*?)(?:\s+\(?([A-Z]{2})\)?)?$)"));
    return re;
}

// A British postcode: "AB1 2CD", "SW1A 1AA".
const QRegularExpression &UkPostcode()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^([A-Z]{1,2}\d[A-Z\d]? ?\d[A-Z]{2})$)"));
    return re;
}

TAddress ParseAddress(const QStringList &input)
{
    QStringList lines;
    for (const QString &line : input)
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    TAddress address;
    if (lines.isEmpty())
        return address;

    auto streetOf = [&](qsizetype from, qsizetype to, qsizetype skip1, qsizetype skip2) {
        QStringList street;
        for (qsizetype i = from; i < to; ++i)
            if (i != skip1 && i != skip2)
                street << lines[i];
        return street.join(u'\n');
    };

    // A postcode on a line of its own, the town on the line before (British style).
    const qsizetype last = lines.size() - 1;
    if (last >= 1 && UkPostcode().match(lines[last]).hasMatch() && !HasDigit(lines[last - 1])) {
        address.PostalCode = lines[last];
        address.Locality = lines[last - 1];
        address.Street = streetOf(0, last - 1, -1, -1);
        address.Structured = true;
        return address;
    }
    // The postcode line is usually the last; Hungarian addresses put it first.
    std::vector<qsizetype> order{last};
    for (qsizetype i = last - 1; i >= 0; --i)
        order.push_back(i);
    for (qsizetype i : order) {
        const QRegularExpressionMatch m = PostalTownLine().match(lines[i]);
        if (!m.hasMatch())
            continue;
        address.PostalCode = m.captured(1);
        address.Locality = m.captured(2).trimmed();
        address.Region = m.captured(3);
        // A last line without digits after the town is the country ("Deutschland").
        qsizetype country = -1;
        if (i < last && !HasDigit(lines[last])) {
            country = last;
            address.Country = lines[last];
        }
        address.Street = streetOf(0, lines.size(), i, country);
        address.Structured = true;
        return address;
    }
    address.Street = lines.join(u'\n');
    return address;
}

// --- text ------------------------------------------------------------------------------------

QByteArray ContentLine(const QString &nameAndParams, const QString &value)
{
    return FoldVCardLine((nameAndParams + u':' + value).toUtf8());
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

TNameOrder NameOrderOfLanguage(int languageIndex)
{
    if (languageIndex == LanguageIndexOfIsoCode(QStringLiteral("es")) ||
        languageIndex == LanguageIndexOfIsoCode(QStringLiteral("pt")))
        return TNameOrder::GivenThenFamilies;
    if (languageIndex == LanguageIndexOfIsoCode(QStringLiteral("hu")))
        return TNameOrder::FamilyFirst;
    return TNameOrder::GivenFirst;
}

QString EscapeVCardText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray FoldVCardLine(const QByteArray &line)
{
    constexpr qsizetype MaxOctets = 75;
    if (line.size() <= MaxOctets)
        return line + "\r\n";
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    bool first = true;
    while (pos < line.size()) {
        // A continuation line spends one octet on its leading space.
        const qsizetype room = first ? MaxOctets : MaxOctets - 1;
        qsizetype end = std::min(pos + room, line.size());
        if (end < line.size()) {
            while (end > pos + 1 && IsUtf8Continuation(line[end]))
                --end;
            // Keep "\n", "\," ... whole: count the backslashes before the break.
            qsizetype slashes = 0;
            while (end - 1 - slashes >= pos && line[end - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 1)
                --end;
        }
        if (!first)
            out += ' ';
        out += line.mid(pos, end - pos);
        out += "\r\n";
        pos = end;
        first = false;
    }
    return out;
}

TVCardData VCardDataOf(const TDocument &document)
{
    return TVCardData{document.Titel(),   document.Name(),    document.Firma(),
                      document.Beruf(),   document.Adresse(), document.TelefonFax()};
}

QByteArray BuildVCard(const TVCardData &data, TNameOrder order)
{
    QByteArray out;
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";

    const QString titel = data.Titel.simplified();
    const QString name = data.Name.simplified();
    const QString firma = data.Firma.simplified();
    const TNameParts parts = SplitName(name, order);
    out += ContentLine(QStringLiteral("N"), EscapeVCardText(parts.Family) + u';' +
                                                EscapeVCardText(parts.Given) + u';' + u';' +
                                                EscapeVCardText(titel) + u';');
    QString formatted = name;
    if (!titel.isEmpty() && !name.isEmpty())
        formatted = titel + u' ' + name;
    if (formatted.isEmpty())
        formatted = firma;
    out += ContentLine(QStringLiteral("FN"), EscapeVCardText(formatted));
    if (!firma.isEmpty())
        out += ContentLine(QStringLiteral("ORG"), EscapeVCardText(firma));
    for (const QString &line : data.Beruf) {
        if (line.trimmed().isEmpty())
            continue;
        out += ContentLine(QStringLiteral("TITLE"), EscapeVCardText(line.simplified()));
        break;
    }

    std::vector<QByteArray> contacts;
    for (const QString &line : data.TelefonFax) {
        for (const TContact &contact : ParseContactLine(line)) {
            for (TKind kind : contact.Kinds) {
                QByteArray entry;
                switch (kind) {
                case TKind::Voice:
                    entry = ContentLine(QStringLiteral("TEL;TYPE=WORK,VOICE"), contact.Value);
                    break;
                case TKind::Fax:
                    entry = ContentLine(QStringLiteral("TEL;TYPE=WORK,FAX"), contact.Value);
                    break;
                case TKind::Cell:
                    entry = ContentLine(QStringLiteral("TEL;TYPE=CELL"), contact.Value);
                    break;
                case TKind::Email:
                    entry = ContentLine(QStringLiteral("EMAIL;TYPE=INTERNET"),
                                        EscapeVCardText(contact.Value));
                    break;
                case TKind::Url:
                    // A URI value: RFC 2426 escapes text values only.
                    entry = ContentLine(QStringLiteral("URL"), contact.Value);
                    break;
                }
                if (std::find(contacts.begin(), contacts.end(), entry) == contacts.end())
                    contacts.push_back(entry);
            }
        }
    }
    for (const QByteArray &entry : contacts)
        out += entry;

    const TAddress address = ParseAddress(data.Adresse);
    if (!address.Street.isEmpty() || address.Structured) {
        out += ContentLine(QStringLiteral("ADR;TYPE=WORK"),
                           QStringLiteral(";;") + EscapeVCardText(address.Street) + u';' +
                               EscapeVCardText(address.Locality) + u';' +
                               EscapeVCardText(address.Region) + u';' +
                               EscapeVCardText(address.PostalCode) + u';' +
                               EscapeVCardText(address.Country));
        QStringList label;
        for (const QString &line : data.Adresse)
            if (!line.trimmed().isEmpty())
                label << line.trimmed();
        out += ContentLine(QStringLiteral("LABEL;TYPE=WORK"), EscapeVCardText(label.join(u'\n')));
    }
    out += "END:VCARD\r\n";
    return out;
}

QByteArray DocumentVCard(const TDocument &document)
{
    // Every picture box of the preview and of each thumbnail asks for the text at every paint;
    // comparing the few fields is far cheaper than building the text again.
    struct TLast
    {
        TVCardData Data;
        TNameOrder Order = TNameOrder::GivenFirst;
        QByteArray Text;
    };
    static TLast last;
    TVCardData data = VCardDataOf(document);
    const TNameOrder order = NameOrderOfLanguage(Localizer().LanguageIndex());
    const TVCardData &l = last.Data;
    if (last.Text.isNull() || order != last.Order || data.Titel != l.Titel ||
        data.Name != l.Name || data.Firma != l.Firma || data.Beruf != l.Beruf ||
        data.Adresse != l.Adresse || data.TelefonFax != l.TelefonFax) {
        last.Text = BuildVCard(data, order);
        last.Data = std::move(data);
        last.Order = order;
    }
    return last.Text;
}

bool WriteVCardFile(const TDocument &document, const QString &path, QString *error)
{
    const QByteArray text = DocumentVCard(document);
    // A FIFO or the standard output takes the text as it is; a device is never replaced.
    TTargetFile file(path, TTargetFile::TStreams::Allowed);
    QString failure;
    if (!file.Open())
        failure = file.ErrorString();
    else if (file.Device().write(text) != text.size())
        failure = file.WriteFailure();
    else if (!file.Commit())
        failure = file.ErrorString();
    if (failure.isEmpty())
        return true;
    file.Cancel();
    if (error)
        *error = failure;
    return false;
}
