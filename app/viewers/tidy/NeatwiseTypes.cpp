/*
 * Turns option values into the words the library parses, by indexing a fixed table with the enum's
 * ordinal. Each table must follow its enum's order, and AValue must be a declared member, as the
 * index is not checked.
 */
#include "NeatwiseTypes.h"

QByteArray GetOptionValueText(TNeatwiseBoolean AValue)
{
    static const char* const texts[] = { "auto", "no", "yes" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseEncoding AValue)
{
    // The plain form comes after both byte orders: teUtf16BE is 9 and teUtf16 is 10.
    static const char* const texts[] = { "ascii", "latin0", "latin1", "utf8", "iso2022", "mac", "win1252", "ibm858",
        "utf16le", "utf16be", "utf16", "big5", "shiftjis" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseNewLine AValue)
{
    static const char* const texts[] = { "LF", "CRLF", "CR" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseCustomTags AValue)
{
    static const char* const texts[] = { "no", "blocklevel", "empty", "inline", "pre" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseRepeatedAttributes AValue)
{
    static const char* const texts[] = { "keep-first", "keep-last" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseSortAttributes AValue)
{
    static const char* const texts[] = { "none", "alpha" };
    return texts[AValue];
}

QByteArray GetOptionValueText(TNeatwiseUppercaseAttributes AValue)
{
    // Here "no" is 0 and "yes" is 1, one lower than in the TNeatwiseBoolean table.
    static const char* const texts[] = { "no", "yes", "preserve" };
    return texts[AValue];
}
