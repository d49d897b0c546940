#include "model/uVCard.h"

#include "base/uTargetFile.h"
#include "localisation/ulocalize.h"
#include "model/uDocument.h"
#include "model/uPhoneNumber.h"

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

// An extension after a number: "ext. 17", "x17", "Durchwahl 12", "poste 12", "kl. 12".
const QRegularExpression &ExtensionSuffix()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\s*(?:,\s*)?\b(ext\.?|extension|x|Durchwahl|DW\.?|poste|int\.?|interno|)"
                       R"(toestel|toest\.?|mellék|kl\.?|klapka|linka)\s*(\d{1,6})$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

bool IsPhoneForm(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\+?[\d\s()/.\x{2013}-]+$)"));
    QString value = text;
    value.remove(ExtensionSuffix());
    if (!re.match(value).hasMatch())
        return false;
    return std::count_if(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }) >= 3;
}

bool IsPhoneKind(TKind kind)
{
    return kind == TKind::Voice || kind == TKind::Fax || kind == TKind::Cell;
}

// The number as libphonenumber should read it: a German direct-dial suffix ("Durchwahl 12",
// "DW 12") is dialled right after the number, other extensions are extensions ("ext. 17").
QString NumberForDialling(const QString &value)
{
    const QRegularExpressionMatch m = ExtensionSuffix().match(value);
    if (!m.hasMatch())
        return value;
    const QString word = m.captured(1).toLower();
    const QString base = value.left(m.capturedStart());
    if (word.startsWith(u"durchwahl") || word.startsWith(u"dw"))
        return base + u'-' + m.captured(2);
    return base + QStringLiteral(" ext. ") + m.captured(2);
}

struct TContact
{
    std::vector<TKind> Kinds;
    QString Value;
};

// The separators written between two entries of one line ("/ Fax", ", Fax", "– Fax:").
bool IsEntrySeparator(QChar c)
{
    return c.isSpace() || c == u'/' || c == u',' || c == u';' || c == u'-' || c == u'\x2013' ||
           c == u'\x2014';
}

// A number given by its last digits only ("Fax -99" after "Tel. 089 123456-0"): the earlier
// number with those digits in place of its own last group.
std::optional<QString> RelativeNumber(const QString &value, const std::vector<TContact> &before)
{
    static const QRegularExpression re(QStringLiteral(R"(^[-\x{2013}]\s*(\d{1,5})$)"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        if (!IsPhoneKind(it->Kinds.front()))
            continue;
        const qsizetype dash = it->Value.lastIndexOf(u'-');
        const QString base = dash > 0 ? it->Value.left(dash) : it->Value;
        return base.trimmed() + u'-' + m.captured(1);
    }
    return std::nullopt;
}

// The entries of one piece of a line: the labels before a value (several for "Tel./Fax"), the
// value, and maybe further labelled entries after it ("Tel. 030 1 / Fax 030 2"). An entry whose
// value does not have the form its label promises, or whose label is unknown, is dropped.
std::vector<TContact> ParseContact(const QString &text, const std::vector<TContact> &before)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return {};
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
                return {};
        }
        value = line;
    }
    if (value.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        value = value.mid(7);
    if (value.isEmpty())
        return {};

    if (contact.Kinds.empty()) {
        if (IsEmailForm(value))
            contact.Kinds.push_back(TKind::Email);
        else if (IsUrlForm(value))
            contact.Kinds.push_back(TKind::Url);
        else if (IsPhoneForm(value))
            contact.Kinds.push_back(TKind::Voice);
        else
            return {};
        contact.Value = value;
        return {contact};
    }
    const bool phone = std::all_of(contact.Kinds.begin(), contact.Kinds.end(), IsPhoneKind);
    if (phone) {
        if (std::optional<QString> relative = RelativeNumber(value, before)) {
            contact.Value = *relative;
            return {contact};
        }
        if (!IsPhoneForm(value)) {
            // A second labelled entry after the number: split where its label starts.
            for (qsizetype i = 1; i < value.size(); ++i) {
                if (!IsEntrySeparator(value[i - 1]) || value[i].isSpace())
                    continue;
                TKind kind;
                if (MatchPrefix(value, i, kind) < 2)
                    continue;
                QString head = value.left(i);
                while (!head.isEmpty() && IsEntrySeparator(head.back()))
                    head.chop(1);
                if (!IsPhoneForm(head))
                    break;
                contact.Value = head;
                std::vector<TContact> found{contact};
                const std::vector<TContact> rest = ParseContact(value.mid(i), found);
                found.insert(found.end(), rest.begin(), rest.end());
                return found;
            }
            return {};
        }
        contact.Value = value;
        return {contact};
    }
    for (TKind kind : contact.Kinds) {
        const bool fits = kind == TKind::Email ? IsEmailForm(value)
                          : kind == TKind::Url ? IsUrlForm(value)
                                               : IsPhoneForm(value);
        if (fits)
            continue;
        // What looked like a label was the start of an address ("tel.example.com").
        if (IsEmailForm(line))
            return {TContact{{TKind::Email}, line}};
        if (IsUrlForm(line))
            return {TContact{{TKind::Url}, line}};
        return {};
    }
    contact.Value = value;
    return {contact};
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
            std::vector<TContact> found = ParseContact(part, contacts);
            if (found.empty()) {
                contacts.clear();
                break;
            }
            contacts.insert(contacts.end(), found.begin(), found.end());
        }
        if (!contacts.empty())
            return contacts;
    }
    return ParseContact(line, contacts);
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
    // The country the address is in, as an ISO 3166 code, where its form or a line says so.
    QString CountryCode;
    bool Structured = false;
};

bool HasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The country of a line naming it, in the ten program languages and English.
QString CountryCodeOfName(const QString &line)
{
    struct TCountry
    {
        const char16_t *Name;
        const char *Code;
    };
    static const TCountry countries[] = {
        {u"deutschland", "DE"}, {u"germany", "DE"},        {u"allemagne", "DE"},
        {u"germania", "DE"},    {u"alemania", "DE"},       {u"alemanha", "DE"},
        {u"duitsland", "DE"},   {u"németország", "DE"},    {u"německo", "DE"},
        {u"nemecko", "DE"},     {u"österreich", "AT"},     {u"austria", "AT"},
        {u"schweiz", "CH"},     {u"switzerland", "CH"},    {u"suisse", "CH"},
        {u"svizzera", "CH"},    {u"france", "FR"},         {u"frankreich", "FR"},
        {u"italia", "IT"},      {u"italy", "IT"},          {u"italien", "IT"},
        {u"españa", "ES"},      {u"spain", "ES"},          {u"spanien", "ES"},
        {u"portugal", "PT"},    {u"nederland", "NL"},      {u"netherlands", "NL"},
        {u"niederlande", "NL"}, {u"the netherlands", "NL"}, {u"magyarország", "HU"},
        {u"hungary", "HU"},     {u"ungarn", "HU"},         {u"česká republika", "CZ"},
        {u"česko", "CZ"},       {u"czech republic", "CZ"}, {u"czechia", "CZ"},
        {u"tschechien", "CZ"},  {u"slovensko", "SK"},      {u"slovakia", "SK"},
        {u"slowakei", "SK"},    {u"united kingdom", "GB"}, {u"uk", "GB"},
        {u"england", "GB"},     {u"scotland", "GB"},       {u"wales", "GB"},
        {u"großbritannien", "GB"}, {u"usa", "US"},         {u"u.s.a.", "US"},
        {u"united states", "US"}, {u"united states of america", "US"},
        {u"belgique", "BE"},    {u"belgië", "BE"},         {u"belgium", "BE"},
        {u"luxembourg", "LU"},
    };
    const QString name = line.simplified();
    for (const TCountry &country : countries)
        if (name.compare(QStringView(country.Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(country.Code);
    return QString();
}

// The country letters written before a postcode ("D-10115", "CH-8001", "F-69003").
QString CountryCodeOfPrefix(const QString &prefix)
{
    static const std::pair<const char *, const char *> prefixes[] = {
        {"D", "DE"},  {"A", "AT"},  {"CH", "CH"}, {"F", "FR"},  {"I", "IT"},  {"E", "ES"},
        {"P", "PT"},  {"NL", "NL"}, {"H", "HU"},  {"CZ", "CZ"}, {"SK", "SK"}, {"B", "BE"},
        {"L", "LU"},  {"FL", "LI"}, {"GB", "GB"}, {"DE", "DE"}, {"AT", "AT"}, {"FR", "FR"},
        {"IT", "IT"}, {"ES", "ES"}, {"PT", "PT"}, {"HU", "HU"}, {"BE", "BE"}, {"LU", "LU"}};
    for (const auto &[letters, code] : prefixes)
        if (prefix == QLatin1String(letters))
            return QString::fromLatin1(code);
    return QString();
}

// A US town line: "San Francisco, CA 94103", "New York, NY 10118-0110".
const QRegularExpression &UsTownLine()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\D+?),?\s+([A-Z]{2})\s+(\d{5}(?:-\d{4})?)$)"));
    return re;
}

// A British postcode: "AB1 2CD", "SW1A 1AA", "BS1 4QA".
const QString UkPostcodePattern = QStringLiteral(R"([A-Z]{1,2}\d[A-Z\d]? ?\d[A-Z]{2})");

// A British town line with its postcode: "Bristol BS1 4QA", "London, SW1A 1AA".
const QRegularExpression &UkTownLine()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\D+?),?\s+()") + UkPostcodePattern +
                                       QStringLiteral(")$"));
    return re;
}

const QRegularExpression &UkPostcode()
{
    static const QRegularExpression re(QStringLiteral("^(") + UkPostcodePattern + QStringLiteral(")$"));
    return re;
}

// The postcodes of the program languages' countries, with an optional country prefix:
// "98765", "D-98765", "1200-195" (PT), "3512 AB" and "3512AB" (NL), "123 45" (CZ, SK), "1051"
// (HU, AT, CH, BE ...).
const QString PostcodePattern =
    QStringLiteral(R"((?:([A-Z]{1,3})-)?(\d{4} ?[A-Z]{2}(?![\p{L}])|\d{4}-\d{3}|\d{3} \d{2}(?!\d)|\d{4,5}))");

// Postcode and town on one line: "98765 Musterdorf", "40121 Bologna BO", "40121 Bologna (BO)".
const QRegularExpression &PostalTownLine()
{
    static const QRegularExpression re(QStringLiteral("^") + PostcodePattern +
                                       QStringLiteral(R"(\s+(\D.*?)(?:\s+\(?([A-Z]{2})\)?)?$)"));
    return re;
}

const QRegularExpression &PostcodeLine()
{
    static const QRegularExpression re(QStringLiteral("^") + PostcodePattern + QStringLiteral("$"));
    return re;
}

// "3512AB" is written "3512 AB" in an address book.
QString NormalisedPostcode(const QString &code)
{
    static const QRegularExpression dutch(QStringLiteral(R"(^(\d{4})([A-Z]{2})$)"));
    QString out = code;
    return out.replace(dutch, QStringLiteral("\\1 \\2"));
}

QString CountryCodeOfPostcode(const QString &code)
{
    static const QRegularExpression dutch(QStringLiteral(R"(^\d{4} [A-Z]{2}$)"));
    static const QRegularExpression portuguese(QStringLiteral(R"(^\d{4}-\d{3}$)"));
    if (dutch.match(code).hasMatch())
        return QStringLiteral("NL");
    if (portuguese.match(code).hasMatch())
        return QStringLiteral("PT");
    return QString();
}

// Splits the address lines into street, town, postcode, region and country where their form
// is one of the known ones; otherwise everything stays in the street, as printed, rather than
// in a wrong field.
TAddress ParseAddress(const QStringList &input)
{
    QStringList lines;
    for (const QString &line : input)
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    TAddress address;
    if (lines.isEmpty())
        return address;

    // The last line may name the country.
    qsizetype last = lines.size() - 1;
    if (last >= 1) {
        const QString code = CountryCodeOfName(lines[last]);
        if (!code.isEmpty()) {
            address.Country = lines[last];
            address.CountryCode = code;
            --last;
        }
    }
    auto streetExcept = [&](qsizetype a, qsizetype b) {
        QStringList street;
        for (qsizetype i = 0; i <= last; ++i)
            if (i != a && i != b)
                street << lines[i];
        return street.join(u'\n');
    };
    auto done = [&](qsizetype a, qsizetype b) {
        address.Street = streetExcept(a, b);
        address.Structured = true;
        return address;
    };
    auto whole = [&]() {
        TAddress unsplit;
        unsplit.Street = lines.join(u'\n');
        unsplit.CountryCode = address.CountryCode;
        return unsplit;
    };

    // US and British forms put the town line last.
    if (const QRegularExpressionMatch m = UsTownLine().match(lines[last]); m.hasMatch()) {
        address.Locality = m.captured(1).trimmed();
        address.Region = m.captured(2);
        address.PostalCode = m.captured(3);
        if (address.CountryCode.isEmpty())
            address.CountryCode = QStringLiteral("US");
        return done(last, -1);
    }
    if (const QRegularExpressionMatch m = UkTownLine().match(lines[last]); m.hasMatch()) {
        address.Locality = m.captured(1).trimmed();
        address.PostalCode = m.captured(2);
        if (address.CountryCode.isEmpty())
            address.CountryCode = QStringLiteral("GB");
        return done(last, -1);
    }
    if (last >= 1 && UkPostcode().match(lines[last]).hasMatch() && !HasDigit(lines[last - 1])) {
        address.PostalCode = lines[last];
        address.Locality = lines[last - 1];
        if (address.CountryCode.isEmpty())
            address.CountryCode = QStringLiteral("GB");
        return done(last, last - 1);
    }

    auto takePostcode = [&](const QRegularExpressionMatch &m) {
        address.PostalCode = NormalisedPostcode(m.captured(2));
        QString code = CountryCodeOfPrefix(m.captured(1));
        if (code.isEmpty())
            code = CountryCodeOfPostcode(address.PostalCode);
        if (address.CountryCode.isEmpty())
            address.CountryCode = code;
    };
    // Postcode and town on the last line; a postcode on a line of its own before the town.
    if (const QRegularExpressionMatch m = PostalTownLine().match(lines[last]); m.hasMatch()) {
        takePostcode(m);
        address.Locality = m.captured(3).trimmed();
        address.Region = m.captured(4);
        if (!HasDigit(address.Locality))
            return done(last, -1);
        // Hungarian style on one line: "1051 Budapest, Nádor utca 12."
        const QString rest = m.captured(0).mid(m.capturedStart(3) - m.capturedStart(0)).trimmed();
        const qsizetype comma = rest.indexOf(u',');
        if (comma <= 0 || HasDigit(rest.left(comma)) || !HasDigit(rest.mid(comma + 1)))
            return whole();
        address.Locality = rest.left(comma).trimmed();
        address.Region.clear();
        QStringList street;
        for (qsizetype i = 0; i < last; ++i)
            street << lines[i];
        street << rest.mid(comma + 1).trimmed();
        address.Street = street.join(u'\n');
        address.Structured = true;
        return address;
    }
    if (last >= 1 && !HasDigit(lines[last])) {
        if (const QRegularExpressionMatch m = PostcodeLine().match(lines[last - 1]); m.hasMatch()) {
            takePostcode(m);
            address.Locality = lines[last];
            return done(last - 1, last);
        }
    }
    // Hungarian addresses may also put postcode and town first, the street on the next lines.
    if (const QRegularExpressionMatch m = PostalTownLine().match(lines[0]); m.hasMatch()) {
        const QString rest = m.captured(3).trimmed() +
                             (m.captured(4).isEmpty() ? QString() : u' ' + m.captured(4));
        bool streetAfter = last >= 1;
        for (qsizetype i = 1; i <= last; ++i)
            streetAfter = streetAfter && HasDigit(lines[i]);
        if (streetAfter && !HasDigit(rest)) {
            takePostcode(m);
            address.Locality = m.captured(3).trimmed();
            address.Region = m.captured(4);
            return done(0, -1);
        }
    }
    return whole();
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

// --- company and profession ------------------------------------------------------------------

// A line that names a company by its legal form: "Klein Software GmbH", "Acme Ltd.",
// "Novák s.r.o.", "Minta Kft.", "Rossi S.p.A.".
bool HasLegalForm(const QString &line)
{
    static const QRegularExpression re(QStringLiteral(
        R"((?<![\p{L}\p{N}.])(?:gGmbH|GmbH|mbH|AG|KG|KGaA|OHG|oHG|GbR|UG|e\.\s?K\.|e\.\s?Kfm\.|)"
        R"(e\.\s?V\.|PartG|PartGmbB|SE|GesmbH|Ges\.m\.b\.H\.|Ltd\.?|Limited|LLP|PLC|plc|)"
        R"(Inc\.?|LLC|L\.L\.C\.|Corp\.?|Corporation|Co\.|s\.\s?r\.\s?o\.|spol\.\s?s\s?r\.\s?o\.|)"
        R"(a\.\s?s\.|v\.\s?o\.\s?s\.|k\.\s?s\.|Kft\.?|Zrt\.?|Nyrt\.?|Bt\.?|Kkt\.?|B\.V\.|BV|)"
        R"(N\.V\.|NV|V\.O\.F\.|VOF|S\.A\.S?\.?|SAS|SARL|S\.A\.R\.L\.|S\.à\s?r\.l\.|EURL|SNC|)"
        R"(S\.p\.A\.|SpA|S\.r\.l\.|Srl|S\.R\.L\.|S\.n\.c\.|S\.a\.s\.|S\.L\.U?\.?|SLU|)"
        R"(S\.Coop\.|Lda\.?|Unipessoal|S\.G\.P\.S\.|SGPS)(?![\p{L}\p{N}]))"));
    return re.match(line).hasMatch();
}

// A profession line that is a position in a company rather than a trade: then the line after
// it names the company ("Geschäftsführer" / "Klein Software").
bool IsPositionTitle(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"(^(?:Geschäftsführ|Inhaber|Vorstand|Prokurist|Leiter|Abteilungsleiter|Teamleiter|)"
            R"(Gesellschafter|Gründer|Mitgründer|Vertrieb|Partner|CEO|CTO|CFO|COO|Managing|)"
            R"(Director|Manager|Head of|Owner|Founder|Co-founder|President|Vice President|)"
            R"(Directeur|Directrice|Gérant|Président|Responsable|Amministratore|Direttore|)"
            R"(Titolare|Responsabile|Socio|Director|Gerente|Diretor|Sócio|Eigenaar|Directeur|)"
            R"(Bedrijfsleider|Ügyvezető|Igazgató|Tulajdonos|Cégvezető|Jednatel|Ředitel|)"
            R"(Majitel|Vedoucí|Konateľ|Riaditeľ|Majiteľ|Vedúci))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re.match(line).hasMatch();
}

// What the card's lines say about the contact.
struct TContactData
{
    QString Formatted;
    TNameParts Name;
    QString Titel;
    QString Org;
    QStringList Titles;
    // Each entry with the index of the contact line it came from.
    std::vector<std::pair<TContact, int>> Contacts;
    TAddress Address;
    QStringList AddressLines;
};

QStringList NonEmpty(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            out << line.simplified();
    return out;
}

TContactData ReadContact(const TVCardData &data, TNameOrder order)
{
    TContactData c;
    c.Titel = data.Titel.simplified();
    const QString name = data.Name.simplified();
    c.Name = SplitName(name, order);
    QStringList beruf = NonEmpty(data.Beruf);
    QStringList adresse = NonEmpty(data.Adresse);

    // The company: the field of its own, else a line with a legal form (profession lines
    // first, then the address's first line), else the line after a position title.
    c.Org = data.Firma.simplified();
    if (!c.Org.isEmpty()) {
        beruf.removeAll(c.Org);
        adresse.removeAll(c.Org);
    } else {
        for (qsizetype i = 0; i < beruf.size() && c.Org.isEmpty(); ++i)
            if (HasLegalForm(beruf[i]))
                c.Org = beruf.takeAt(i);
        if (c.Org.isEmpty() && !adresse.isEmpty() && HasLegalForm(adresse.front()) &&
            !HasDigit(adresse.front()))
            c.Org = adresse.takeFirst();
        if (c.Org.isEmpty() && beruf.size() >= 2 && IsPositionTitle(beruf[0]) &&
            !IsPositionTitle(beruf[1]) && !HasDigit(beruf[1]) && !beruf[1].contains(u'@'))
            c.Org = beruf.takeAt(1);
    }
    c.Titles = beruf;
    c.AddressLines = adresse;
    c.Address = ParseAddress(adresse);

    c.Formatted = name;
    if (!c.Titel.isEmpty() && !name.isEmpty())
        c.Formatted = c.Titel + u' ' + name;
    if (c.Formatted.isEmpty())
        c.Formatted = c.Org;

    for (qsizetype i = 0; i < data.TelefonFax.size(); ++i)
        for (const TContact &contact : ParseContactLine(data.TelefonFax[i]))
            c.Contacts.emplace_back(contact, int(i));
    return c;
}

// The key under which the user leaves an item out of the code.
QString ContactLineKey(int line)
{
    return QStringLiteral("Telefon%1").arg(line + 1);
}

} // namespace

QString CountryCodeOfCountryName(const QString &line)
{
    return CountryCodeOfName(line);
}

QStringList AddressLinesOf(const QStringList &street, const QString &locality,
                           const QString &regionPart, const QString &postalCode,
                           const QString &country, const QString &region)
{
    const QString town = locality.simplified(), state = regionPart.simplified(),
                  postcode = postalCode.simplified();
    QString code = CountryCodeOfName(country);
    if (code.isEmpty() && country.trimmed().isEmpty()) {
        // Without a country the parts may still tell: a US state and ZIP code, a British
        // postcode; else the address is of the language's country.
        static const QRegularExpression zip(QStringLiteral(R"(^\d{5}(?:-\d{4})?$)"));
        static const QRegularExpression state2(QStringLiteral("^[A-Z]{2}$"));
        // (An Italian "40121 Bologna BO" has the same form: only where English is spoken.)
        if ((region == u"GB" || region == u"US") && zip.match(postcode).hasMatch() &&
            state2.match(state).hasMatch())
            code = QStringLiteral("US");
        else if (UkPostcode().match(postcode).hasMatch())
            code = QStringLiteral("GB");
        else
            code = CountryCodeOfPostcode(postcode);
        if (code.isEmpty())
            code = region;
    }
    QStringList lines = NonEmpty(street);
    QStringList townLines;
    if (code == u"US") {
        QString line = town;
        const QString rest = QStringList{state, postcode}.filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
        if (!rest.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + rest;
        townLines << line;
    } else if (code == u"GB") {
        townLines << town << state << postcode;
    } else {
        QString line = postcode;
        if (!town.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + town;
        // An Italian province is written after the town ("40121 Bologna BO"); a longer region
        // takes a line of its own.
        if (state.size() == 2 && !line.isEmpty())
            line += u' ' + state;
        townLines << line;
        if (state.size() != 2)
            townLines << state;
    }
    townLines = NonEmpty(townLines);
    if (code == u"HU")
        lines = townLines + lines;
    else
        lines += townLines;
    if (!country.trimmed().isEmpty())
        lines << country.simplified();
    return lines;
}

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
    TVCardData data{document.Titel(),   document.Name(),    document.Firma(),
                    document.Beruf(),   document.Adresse(), document.TelefonFax()};
    data.Ohne = document.QRCodeOhne();
    return data;
}

QString RegionOfLanguage(int languageIndex)
{
    static const std::pair<const char *, const char *> regions[] = {
        {"de", "DE"}, {"en", "GB"}, {"fr", "FR"}, {"it", "IT"}, {"es", "ES"},
        {"pt", "PT"}, {"nl", "NL"}, {"hu", "HU"}, {"cs", "CZ"}, {"sk", "SK"}};
    for (const auto &[language, region] : regions)
        if (languageIndex == LanguageIndexOfIsoCode(QString::fromLatin1(language)))
            return QString::fromLatin1(region);
    return QString();
}

QList<TVCardItem> VCardItems(const TVCardData &data, TNameOrder order)
{
    const TContactData c = ReadContact(data, order);
    QList<TVCardItem> items;
    const QString name = data.Name.simplified();
    if (!name.isEmpty())
        items.append({QStringLiteral("Name"), c.Formatted});
    if (!c.Org.isEmpty())
        items.append({QStringLiteral("Firma"), c.Org});
    if (!c.Titles.isEmpty())
        items.append({QStringLiteral("Beruf"), c.Titles.join(QStringLiteral(", "))});
    int lastLine = -1;
    for (const auto &[contact, line] : c.Contacts) {
        if (line == lastLine)
            continue;
        lastLine = line;
        items.append({ContactLineKey(line), data.TelefonFax[line].simplified()});
    }
    if (!c.AddressLines.isEmpty())
        items.append({QStringLiteral("Adresse"), c.AddressLines.join(QStringLiteral(", "))});
    return items;
}

QByteArray BuildVCard(const TVCardData &data, TNameOrder order, const QString &region)
{
    const TContactData c = ReadContact(data, order);
    auto chosen = [&](const QString &key) { return !data.Ohne.contains(key); };
    // Numbers are read in the country of the address where it says so, else in the country
    // of the language in force.
    const bool fromAddress = !c.Address.CountryCode.isEmpty();
    const QString phoneRegion = fromAddress ? c.Address.CountryCode : region;
    const TPhoneRegionSource source =
        fromAddress ? TPhoneRegionSource::Address : TPhoneRegionSource::Language;

    QByteArray out;
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    // N and FN are required: without the name the company names the card.
    const bool withName = chosen(QStringLiteral("Name"));
    const bool withOrg = !c.Org.isEmpty() && chosen(QStringLiteral("Firma"));
    if (withName)
        out += ContentLine(QStringLiteral("N"), EscapeVCardText(c.Name.Family) + u';' +
                                                    EscapeVCardText(c.Name.Given) + u';' + u';' +
                                                    EscapeVCardText(c.Titel) + u';');
    else
        out += "N:;;;;\r\n";
    out += ContentLine(QStringLiteral("FN"), EscapeVCardText(withName  ? c.Formatted
                                                             : withOrg ? c.Org
                                                                       : QString()));
    if (withOrg)
        out += ContentLine(QStringLiteral("ORG"), EscapeVCardText(c.Org));
    // Contact apps show one job title: every profession line goes into it.
    if (!c.Titles.isEmpty() && chosen(QStringLiteral("Beruf")))
        out += ContentLine(QStringLiteral("TITLE"),
                           EscapeVCardText(c.Titles.join(QStringLiteral(", "))));

    std::vector<QByteArray> contacts;
    for (const auto &[contact, line] : c.Contacts) {
        if (!chosen(ContactLineKey(line)))
            continue;
        QString number = contact.Value;
        if (IsPhoneKind(contact.Kinds.front())) {
            const QString international =
                InternationalPhoneNumber(NumberForDialling(contact.Value), phoneRegion, source);
            if (!international.isEmpty())
                number = international;
        }
        for (TKind kind : contact.Kinds) {
            QByteArray entry;
            switch (kind) {
            case TKind::Voice:
                entry = ContentLine(QStringLiteral("TEL;TYPE=WORK"), number);
                break;
            case TKind::Fax:
                entry = ContentLine(QStringLiteral("TEL;TYPE=WORK,FAX"), number);
                break;
            case TKind::Cell:
                entry = ContentLine(QStringLiteral("TEL;TYPE=CELL"), number);
                break;
            case TKind::Email:
                entry = ContentLine(QStringLiteral("EMAIL"), EscapeVCardText(contact.Value));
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
    for (const QByteArray &entry : contacts)
        out += entry;

    const TAddress &address = c.Address;
    if ((!address.Street.isEmpty() || address.Structured) && chosen(QStringLiteral("Adresse"))) {
        out += ContentLine(QStringLiteral("ADR;TYPE=WORK"),
                           QStringLiteral(";;") + EscapeVCardText(address.Street) + u';' +
                               EscapeVCardText(address.Locality) + u';' +
                               EscapeVCardText(address.Region) + u';' +
                               EscapeVCardText(address.PostalCode) + u';' +
                               EscapeVCardText(address.Country));
        // The lines as printed, for an address that could not be split; a split one would
        // only repeat ADR and make the code denser.
        if (!address.Structured)
            out += ContentLine(QStringLiteral("LABEL;TYPE=WORK"),
                               EscapeVCardText(c.AddressLines.join(u'\n')));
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
        int Language = -1;
        QByteArray Text;
    };
    static TLast last;
    TVCardData data = VCardDataOf(document);
    const int language = Localizer().LanguageIndex();
    const TVCardData &l = last.Data;
    if (last.Text.isNull() || language != last.Language || data.Titel != l.Titel ||
        data.Name != l.Name || data.Firma != l.Firma || data.Beruf != l.Beruf ||
        data.Adresse != l.Adresse || data.TelefonFax != l.TelefonFax || data.Ohne != l.Ohne) {
        last.Text = BuildVCard(data, NameOrderOfLanguage(language), RegionOfLanguage(language));
        last.Data = std::move(data);
        last.Language = language;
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

// ---------------------------------------------------------------------------------------------

QString EscapeMeCardText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u';' || c == u':' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The value of a vCard content line split at its unescaped semicolons, each part unescaped.
QStringList VCardComponents(const QString &value)
{
    QStringList parts(1);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == u';') {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

} // namespace

TMeCard MeCardOfVCard(const QByteArray &vcard)
{
    TMeCard card;
    // Unfold: a line break followed by a space continues the line.
    QByteArray unfolded = vcard;
    unfolded.replace("\r\n ", "");
    QStringList fields, notes;
    for (const QByteArray &raw : unfolded.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            return {};
        const QString head = line.left(colon);
        const QString name = head.section(u';', 0, 0).toUpper();
        const QString params = head.section(u';', 1).toUpper();
        const QStringList value = VCardComponents(line.mid(colon + 1));
        const auto joined = [&](const QString &separator) {
            QStringList kept;
            for (const QString &part : value)
                if (!part.trimmed().isEmpty())
                    kept << part.trimmed();
            return kept.join(separator);
        };
        if (name == u"BEGIN" || name == u"END" || name == u"VERSION" || name == u"FN")
            continue;
        if (name == u"N") {
            // Family name, then given name; a prefix such as "Dr." stays before the given name.
            const QString family = value.value(0).trimmed();
            const QString given =
                QStringList{value.value(3).trimmed(), value.value(1).trimmed(),
                            value.value(2).trimmed()}
                    .filter(QRegularExpression(QStringLiteral("\\S")))
                    .join(u' ');
            QString n = EscapeMeCardText(family);
            if (!given.isEmpty())
                n += u',' + EscapeMeCardText(given);
            fields.prepend(QStringLiteral("N:") + n);
        } else if (name == u"TEL") {
            if (params.contains(u"FAX")) {
                card.FaxLeftOut = true;
                continue;
            }
            fields << QStringLiteral("TEL:") + EscapeMeCardText(value.join(u';'));
        } else if (name == u"EMAIL" || name == u"URL" || name == u"ORG") {
            fields << name + u':' + EscapeMeCardText(joined(QStringLiteral(", ")));
        } else if (name == u"ADR") {
            // The components in the vCard's order, separated by commas as MECARD has them.
            QStringList parts;
            for (const QString &part : value)
                parts << EscapeMeCardText(part.trimmed());
            fields << QStringLiteral("ADR:") + parts.join(u',');
        } else if (name == u"TITLE" || name == u"ROLE") {
            notes << joined(QStringLiteral(", "));
        } else {
            return {};
        }
    }
    if (!notes.isEmpty())
        fields << QStringLiteral("NOTE:") + EscapeMeCardText(notes.join(QStringLiteral(", ")));
    card.Text = (QStringLiteral("MECARD:") + fields.join(u';') + QStringLiteral(";;")).toUtf8();
    return card;
}

QByteArray DocumentQRCodeText(const TDocument &document)
{
    QByteArray vcard = DocumentVCard(document);
    if (!document.QRCodeMeCard())
        return vcard;
    TMeCard card = MeCardOfVCard(vcard);
    return card.Text.isEmpty() ? vcard : card.Text;
}
