/*
 * Tests the spelling add-on against small dictionaries in the fixtures folder: how encoding names
 * become code pages, which errors a missing library or dictionary raises, and how words are
 * checked and suggested in the dictionary's own encoding. It also covers moving between misspelled
 * positions, with no dictionary involved, and finding a dictionary by name in a folder.
 */
#include "inkory/addons/spelling/InkorySpellCheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
// The macro must expand to a string literal, because it is joined to the next literal at compile
// time.
const QString Fixtures = QStringLiteral(SCRIVELLE_FIXTURES "/spelling");

// Returns the message of a spelling exception, or an empty string if the action throws nothing, so
// comparing with an error text also fails when no error came. Exceptions of other types pass
// through to the test.
QString MessageOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const EInkorySpellCheckException& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(InkorySpellCheck, DictionaryEncodingNamesGiveCodePages)
{
    // ISO names work with and without the first hyphen, and the windows- and microsoft-cp prefixes
    // both lead to the number after them. A part that is not listed, such as ISO-8859-14, or a
    // suffix that is no number gives 1252.
    const std::pair<const char*, int> cases[] = { { "KOI8-U", 21866 }, { "ISO-8859-15", 28605 }, { "UTF-8", 65001 },
        { "windows-1251", 1251 }, { "microsoft-cp1252", 1252 }, { "ISO8859-1", 28591 }, { "koi8-r", 20866 },
        { "ISO-8859-14", 1252 }, { "windows-xyz", 1252 } };
    for (const auto& [name, codePage] : cases)
        EXPECT_EQ(TInkorySpellCheck::CodePageOfEncodingName(name), codePage) << name;
}

TEST(InkorySpellCheck, MissingPartsGiveTheirErrorTexts)
{
    TInkorySpellCheck missingLibrary;
    // The library name has to be set first, since SetFilename is the call that loads the library
    // and raises the error.
    missingLibrary.SetLibraryName(QStringLiteral("libno-such-spelling-library.so.0"));
    EXPECT_EQ(MessageOf([&] { missingLibrary.SetFilename(Fixtures + "/tiny_utf8"); }),
        "Can't load spell check dynamic link library (DLL).\r\n\r\nCheck the DLL version - 32-bit application can't "
        "work with 64-bit version and vice versa.");
    EXPECT_FALSE(missingLibrary.IsOpen());

    TInkorySpellCheck missingDictionary;
    EXPECT_EQ(MessageOf([&] { missingDictionary.SetFilename(Fixtures + "/no_such_dictionary"); }),
        "Can't initialize spell check engine.");
    EXPECT_FALSE(missingDictionary.IsOpen());
    EXPECT_TRUE(missingDictionary.IsCorrectlyWritten("anything")); // nothing is flagged without a dictionary
    // Checking a word without a dictionary is harmless, but asking for suggestions raises an
    // error, so callers have to test IsOpen or be ready to catch it.
    EXPECT_EQ(MessageOf([&] { missingDictionary.GetSuggestions("helo"); }),
        "Operation requires a dictionary to be loaded first");
}

TEST(InkorySpellCheck, WordsAreTestedInTheDictionaryEncoding)
{
    TInkorySpellCheck utf8;
    utf8.SetFilename(Fixtures + "/tiny_utf8");
    EXPECT_EQ(utf8.CodePage(), 65001);
    EXPECT_TRUE(utf8.IsCorrectlyWritten("hello"));
    EXPECT_FALSE(utf8.IsCorrectlyWritten("helo"));
    EXPECT_TRUE(utf8.GetSuggestions("helo").contains("hello"));

    TInkorySpellCheck latin1;
    latin1.SetFilename(Fixtures + "/tiny_latin1");
    // The code page comes from the dictionary itself; the test sets only the file name.
    EXPECT_EQ(latin1.CodePage(), 28591);
    EXPECT_TRUE(latin1.IsCorrectlyWritten(QStringLiteral("caf\u00e9")));
    EXPECT_TRUE(latin1.IsCorrectlyWritten(QStringLiteral("na\u00efve")));
    EXPECT_FALSE(latin1.IsCorrectlyWritten(QStringLiteral("caf\u0436"))); // not in the code page: unknown
    EXPECT_TRUE(latin1.GetSuggestions(QStringLiteral("cafe")).contains(QStringLiteral("caf\u00e9")));
}

TEST(InkorySpellCheck, NextAndPreviousErrorsWrap)
{
    TInkorySpellCheckItems items;
    EXPECT_EQ(items.GetNextErrorItemIndex({ 1, 0 }), -1);
    EXPECT_EQ(items.GetPreviousErrorItemIndex({ 1, 0 }), -1);
    // The positions are added in text order, by line and then by character, and the expected
    // indexes below refer to this order.
    for (const TPos p : { TPos { 5, 0 }, TPos { 1, 2 }, TPos { 7, 2 }, TPos { 3, 4 } })
        items.Add(p);
    struct Case {
        TPos Position;
        int Next;
        int Previous;
    };
    // Both directions leave out an error at the position itself: on the first one, (5, 0), next is
    // 1 and previous wraps to 3. Wrapping needs no option, so -1 is left for the empty list.
    const Case cases[] = {
        { { 1, 0 }, 0, 3 }, // before the first
        { { 5, 0 }, 1, 3 }, // on the first
        { { 6, 0 }, 1, 0 }, { { 1, 2 }, 2, 0 }, { { 4, 2 }, 2, 1 }, { { 3, 4 }, 0, 2 }, // on the last
        { { 1, 9 }, 0, 3 }, // after the last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items.GetNextErrorItemIndex(c.Position), c.Next) << c.Position.Char << "," << c.Position.Line;
        EXPECT_EQ(items.GetPreviousErrorItemIndex(c.Position), c.Previous) << c.Position.Char << "," << c.Position.Line;
    }
}

TEST(InkorySpellCheck, DictionariesAreFoundByPlainNameOnly)
{
    QTemporaryDir folder;
    for (const char* extension : { ".aff", ".dic" })
        QFile::copy(Fixtures + "/tiny_utf8" + extension, folder.filePath(QStringLiteral("xx_YY") + extension));
    // The result is the path without an extension, the same form that SetFilename takes, and one
    // name stands for both the .aff and the .dic file.
    EXPECT_EQ(TInkorySpellCheck::FindDictionary("xx_YY", folder.path()), folder.filePath("xx_YY"));
    EXPECT_EQ(TInkorySpellCheck::FindDictionary("../spelling/tiny_utf8", folder.path()), QString());
    EXPECT_EQ(TInkorySpellCheck::FindDictionary("zz_ZZ", folder.path()), QString());
}
