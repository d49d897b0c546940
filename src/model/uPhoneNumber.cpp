/*
 * Rewrites phone numbers with libphonenumber, using an ISO 3166 region for numbers without a
 * country code. InternationalPhoneNumber gives the international form or an empty string, and
 * NationalPhoneNumber gives the national form or the text unchanged. Each rejects numbers that do
 * not parse or are not valid.
 */
#include "model/uPhoneNumber.h"

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

QString InternationalPhoneNumber(const QString &text, const QString &region,
                                 TPhoneRegionSource source)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberMatch;
    using i18n::phonenumbers::PhoneNumberMatcher;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    const std::string input = text.trimmed().toStdString();
    // Counts only when the first match starts at position 0 and spans the whole candidate, so text
    // the region would group differently fails.
    auto groupedAsInRegion = [&](const std::string &candidate) {
        PhoneNumberMatcher matcher(*util, candidate, region.toStdString(),
                                   PhoneNumberMatcher::STRICT_GROUPING, 1);
        PhoneNumberMatch match;
        return matcher.HasNext() && matcher.Next(&match) && match.start() == 0 &&
               match.raw_string().size() == candidate.size();
    };
    // A number starting with '+' names its own country, so the grouping check is skipped.
    if (source == TPhoneRegionSource::Language && !text.trimmed().startsWith(u'+')) {
        // A direct-dial suffix ("089 123456-0") is judged by the number before it.
        const qsizetype dash = text.trimmed().lastIndexOf(u'-');
        // For "089 123456-0" the whole text is tried first, then "089 123456"; dash > 0 ignores a
        // leading dash.
        const bool grouped =
            groupedAsInRegion(input) ||
            (dash > 0 && groupedAsInRegion(text.trimmed().left(dash).trimmed().toStdString()));
        if (!grouped)
            return QString();
    }
    PhoneNumber number;
    if (util->Parse(input, region.toStdString(), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return QString();
    // A number that is merely of a possible length (the made-up ones of samples, a typo) is
    // better left as written than regrouped into something that looks checked.
    if (!util->IsValidNumber(number))
        return QString();
    std::string formatted;
    util->Format(number, PhoneNumberUtil::INTERNATIONAL, &formatted);
    return QString::fromStdString(formatted);
}

QString NationalPhoneNumber(const QString &text, const QString &region)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // With an empty region no default country exists, so the text is returned as written.
    if (region.isEmpty() ||
        util->Parse(text.trimmed().toStdString(), region.toStdString(), &number) !=
            PhoneNumberUtil::NO_PARSING_ERROR ||
        !util->IsValidNumber(number))
        return text;
    std::string regionOfNumber;
    util->GetRegionCodeForNumber(number, &regionOfNumber);
    // A valid number of another country (a "+33" number with region "DE") keeps the form it was
    // written in.
    if (QString::fromStdString(regionOfNumber) != region)
        return text;
    std::string formatted;
    util->Format(number, PhoneNumberUtil::NATIONAL, &formatted);
    return QString::fromStdString(formatted);
}
