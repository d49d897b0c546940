#pragma once

// Telephone numbers as libphonenumber reads them: the card's numbers written the ways people
// write them ("030 1234567", "+49 (0) 89 123456-0", "(415) 555-0142 x17") become numbers a
// phone abroad dials too.

#include <QString>

// How sure the caller is of the country of a number written without its country code.
enum class TPhoneRegionSource
{
    // The address says where the card is from.
    Address,
    // Only the program's language: the card may well be from another country, so the number
    // must also be grouped as that country groups its numbers ("04 65 71 23 45" is a valid
    // German number, but no German writes it so).
    Language,
};

// The number in international form ("+49 30 1234567", "+1 415-555-0142 ext. 17") when it is
// a valid number of region (an ISO 3166 code such as "DE") or carries its own country code;
// otherwise an empty string, and the caller keeps the text as written.
QString InternationalPhoneNumber(const QString &text, const QString &region,
                                 TPhoneRegionSource source = TPhoneRegionSource::Address);

// The number as the people of region (ISO 3166) write it: in national form ("030 1234567")
// when it is a valid number of that country, else as given.
QString NationalPhoneNumber(const QString &text, const QString &region);
