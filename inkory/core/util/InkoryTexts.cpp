/*
 * Keeps a replaceable table of user-visible texts and fills in their placeholders. Lookups,
 * replacements and resets all work on the one array behind Texts(), which is filled from the
 * English defaults at first use; InkoryFormat fetches from it and passes the text to
 * InkoryFormatText.
 */
#include "inkory/core/util/InkoryTexts.h"

#include <array>

namespace {
// Indexed by TInkoryText, so the order must follow that enumeration.
const std::array<const char16_t*, itTextCount> EnglishTexts = {
    u"Error - Invalid Name:",
    u"Do you want to rename %s to %s?",
    u"%s rename failed",
    u"Top line: %d",
    u"Search string '%s' not found",
    u"Search match not found.%sRestart search from the beginning of the file?",
    u"Position: %d",
    u"Snippet",
    u"Keyword",
    u"Text",
    u"Cannot open clipboard:",
    u"Out of system resources",
    u"Length",
    u"Line count",
    u"Word count",
    u"Character count",
    u"Insert",
    u"Overwrite",
    u"Read only",
    u"Auto save",
    u"Modified",
    u"Loading file",
    u"Processing file",
    u"Yellow",
    u"Red",
    u"Green",
    u"Blue",
    u"Purple",
};

std::array<QString, itTextCount>& Texts()
{
    static std::array<QString, itTextCount> texts = [] {
        std::array<QString, itTextCount> result;
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = QString::fromUtf16(EnglishTexts[i]);
        return result;
    }();
    return texts;
}
} // namespace

QString InkoryText(TInkoryText AText)
{
    // itTextCount and anything above it is no text: reading gives a null string, and setting is
    // ignored.
    return AText < itTextCount ? Texts()[AText] : QString();
}

void SetInkoryText(TInkoryText AText, const QString& AValue)
{
    if (AText < itTextCount)
        Texts()[AText] = AValue;
}

void ResetInkoryTexts()
{
    for (size_t i = 0; i < EnglishTexts.size(); ++i)
        Texts()[i] = QString::fromUtf16(EnglishTexts[i]);
}

QString InkoryFormat(TInkoryText AText, const QStringList& AArguments)
{
    return InkoryFormatText(InkoryText(AText), AArguments);
}

// Only the two conversions the fixed texts use; a translated text with a place too
// many gets an empty argument rather than garbage.
QString InkoryFormatText(const QString& AFormat, const QStringList& AArguments)
{
    QString result;
    result.reserve(AFormat.size() + 16);
    int next = 0;
    for (qsizetype i = 0; i < AFormat.size(); ++i) {
        const QChar c = AFormat[i];
        if (c == u'%' && i + 1 < AFormat.size()) {
            const QChar kind = AFormat[i + 1];
            if (kind == u's' || kind == u'd') {
                // "%s" and "%d" are treated alike. With the single argument "a", "rename %s to
                // %s?" becomes "rename a to ?". Inserted text is not scanned again, so a "%s"
                // inside an argument stays as it is.
                result += next < AArguments.size() ? AArguments[next] : QString();
                ++next;
                ++i;
                continue;
            }
            if (kind == u'%') {
                result += u'%';
                ++i;
                continue;
            }
        }
        // A "%" at the end or before another character is copied unchanged.
        result += c;
    }
    return result;
}
