/*
 * Checks the lists an options container builds besides its plain settings: file types with their
 * dialog filters, highlight line rules and snippets. File types start from language texts, which
 * the INI file can override, and their order fixes the filter indexes used throughout. Rules and
 * snippets live in numbered sections, the snippets in a file of their own, and are written by one
 * container and read by another. The last test replaces the small set of texts with the built-in
 * ones.
 */
#include "tests/app/foundation/options/OptionsTestSupport.h"

#include "app/foundation/IniFile.h"
#include "platform/encoding/Encoding.h"

#include <QDir>

TEST_F(OptionsTest, FileTypesComeFromTheLanguageTextsAndTheirOverrides)
{
    // Only the last file type is overridden; names compare without regard to case.
    WriteBytes(IniFilename(), Utf8Ini("[FileTypes]\r\nxml=XML files (*.xml;*.opml)\r\nNoSuchType=x (*.x)\r\n"));
    TOptionsContainer options;
    options.ReadIniFile();
    // The override for "NoSuchType" matches no known type and must not add a ninth entry.
    ASSERT_EQ(options.FileTypes().size(), 8); // the six other filters are no file types
    EXPECT_EQ(options.FileTypes().first(), u"ABAP=ABAP files (*.abap)");
    EXPECT_EQ(options.FileTypes().last(), u"XML=XML files (*.xml;*.opml)");
    // Index 1 is "All Files" and the file types follow from 2, so the last of eight has index 9.
    // The extension .opml is known only through the override.
    EXPECT_EQ(options.GetFilterIndex(QStringLiteral(".opml")), 9);

    TOptionsContainer defaults;
    defaults.NoIni();
    EXPECT_EQ(defaults.FileTypes().last(), u"XML=XML files (*.xml;*.xsd)");
}

TEST_F(OptionsTest, FilterIndexesAndExtensions)
{
    TOptionsContainer options;
    options.NoIni();
    struct TCase {
        const char* Ext;
        const char* Highlighter;
        int Index;
    };
    // The indexes run from ABAP at 2 through Ada 3, C 4, C++ 5, INI 6, SQL 7 and text 8 to XML 9;
    // 1 is the answer when nothing matches. "XML - Android" finds XML, while "C" must not be taken
    // for "C++".
    const TCase cases[] = {
        { "", "", 1 }, { ".cpp", "", 5 }, { ".H", "", 4 }, // extensions compare in lower case
        { ".ini", "", 6 }, // the first file type that lists it
        { ".adb", "", 3 }, // a list written with commas
        { ".xyz", "", 1 }, { "", "SQL - Standard", 7 }, { "", "C++", 5 }, { "", "C", 4 }, { "", "XML - Android", 9 },
        { "", "Nothing", 1 }, { ".sql", "C++", 7 }, // the extension decides when there is one
    };
    for (const TCase& c : cases)
        EXPECT_EQ(options.GetFilterIndex(QString::fromLatin1(c.Ext), QString::fromLatin1(c.Highlighter)), c.Index)
            << c.Ext << " " << c.Highlighter;

    // A file type gives its first extension without the dot. Index 1 and indexes outside 2 to 9
    // give empty text.
    const std::pair<int, const char*> exts[]
        = { { 2, "abap" }, { 4, "c" }, { 9, "xml" }, { 1, "" }, { 10, "" }, { 0, "" } };
    for (const auto& [index, ext] : exts)
        EXPECT_EQ(options.GetFilterExt(index), QString::fromLatin1(ext)) << index;

    EXPECT_EQ(options.FilterCount(), 8);
    EXPECT_EQ(options.Extensions(),
        u"*.*|*.abap|*.ads, *.adb|*.c;*.h|*.cpp;*.hpp|*.ini;*.lng|*.sql|*.txt;*.ini|*.xml;*.xsd|");
    const QString supported = options.SupportedFileExtensions(true);
    EXPECT_EQ(supported, u"*.abap;*.ads, *.adb;*.c;*.h;*.cpp;*.hpp;*.ini;*.lng;*.sql;*.txt;*.ini;*.xml;*.xsd;");
    // Asking again must not let the text grow, and the flag makes no difference for these types.
    EXPECT_EQ(options.SupportedFileExtensions(true), supported);
    EXPECT_EQ(options.SupportedFileExtensions(false), supported);
}

TEST_F(OptionsTest, FiltersKeepEveryDescriptionWithItsMasks)
{
    TOptionsContainer options;
    options.NoIni();
    ASSERT_TRUE(options.UseLatestCommonDialogs());
    const QStringList parts = options.Filters().split(u'|');
    // Each filter takes two parts, a description and its masks, and "All Files" adds one pair: 2 *
    // (8 + 1) = 18. The filter with index n starts at part 2 * (n - 1), so INI with index 6 starts
    // at part 10.
    ASSERT_EQ(parts.size(), 2 * (options.FilterCount() + 1));
    EXPECT_EQ(parts[0], u"All Files");
    EXPECT_EQ(parts[1], u"*.*");
    EXPECT_EQ(parts[10], u"INI files (*.ini;*.lng)"); // its own "|*.ini;*.lng" is cut away
    EXPECT_EQ(parts[11], u"*.ini;*.lng");
    EXPECT_EQ(parts[12], u"SQL files (*.sql)");
    EXPECT_EQ(parts[13], u"*.sql");

    // The dialog text has one entry per filter, joined by ";;", with the masks in brackets
    // separated by spaces whether they were stored with commas or semicolons.
    EXPECT_EQ(DialogFilter(options.Filters()).split(QStringLiteral(";;")).mid(0, 4),
        QStringList({ "All Files (*.*)", "ABAP files (*.abap)", "Ada files (*.ads *.adb)", "C files (*.c *.h)" }));

    options.SetUseLatestCommonDialogs(false);
    const QString nulSeparated = options.Filters();
    // In this form a zero character replaces each bar, and a second one at the end closes the
    // list.
    EXPECT_TRUE(nulSeparated.endsWith(QStringLiteral("*.xml;*.xsd") + QChar(0) + QChar(0)));
    EXPECT_EQ(nulSeparated.split(QChar(0)).mid(10, 2), QStringList({ "INI files (*.ini;*.lng)", "*.ini;*.lng" }));
    EXPECT_EQ(DialogFilter(nulSeparated), DialogFilter(options.Filters().replace(QChar(0), u'|')));
}

TEST_F(OptionsTest, HighlightLineRulesAreReadUntilTheFirstGapAndWrittenBack)
{
    WriteBytes(IniFilename(),
        Utf8Ini("[HighlightLine0]\r\nHighlighterName=C++\r\nPattern=TODO\r\nBackground=clYellow\r\n"
                "Foreground=$00000000\r\n\r\n[HighlightLine2]\r\nPattern=lost\r\n"));
    TOptionsContainer options;
    options.ReadIniFile();
    // Section 1 is missing, so reading stops there and the rule in section 2 is not found.
    ASSERT_EQ(options.HighlightLineList().size(), 1u);
    const THighlightLineRecord& rule = options.HighlightLineList().front();
    EXPECT_EQ(rule.HighlighterName, u"C++");
    EXPECT_EQ(rule.Pattern, u"TODO");
    EXPECT_EQ(rule.Background, u"clYellow");
    EXPECT_EQ(rule.Foreground, u"$00000000");
    EXPECT_TRUE(rule.IgnoreCase);

    // The braces fill the fields in their declared order, with IgnoreCase fourth and Pattern last.
    options.HighlightLineList().push_back({ "clRed", "clWhite", "", false, "^ERROR" });
    EXPECT_TRUE(options.WriteHighlightLine());
    TOptionsContainer again;
    again.ReadIniFile();
    // Exactly two rules also show that the old [HighlightLine2] was removed by the write. With
    // sections 0 and 1 now present, the reader would otherwise go on to it and return three.
    ASSERT_EQ(again.HighlightLineList().size(), 2u);
    EXPECT_EQ(again.HighlightLineList()[1].Pattern, u"^ERROR");
    EXPECT_FALSE(again.HighlightLineList()[1].IgnoreCase);

    again.ClearHighlightLineList();
    EXPECT_TRUE(again.WriteHighlightLine());
    TIniFile ini(IniFilename());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("HighlightLine0")));
}

TEST_F(OptionsTest, SnippetsAreReadAndWrittenAsUtf16WithShortcutTexts)
{
    {
        TIniFile ini(SnippetsFilename(), TEncoding::Unicode());
        ini.WriteString(QStringLiteral("Snippet0"), QStringLiteral("Keyword"), QStringLiteral("fori"));
        ini.WriteString(QStringLiteral("Snippet0"), QStringLiteral("ShortCut"), QStringLiteral("Shift+Ctrl+F"));
        ini.WriteString(QStringLiteral("Snippet0"), QStringLiteral("PositionActive"), QStringLiteral("True"));
        ini.WriteInteger(QStringLiteral("Snippet0"), QStringLiteral("PositionRow"), 2);
        ini.WriteStrings(QStringLiteral("Snippet0"), QStringLiteral("Snippet"), { "for (;;) {", "    ✓", "}" });
        ini.WriteString(QStringLiteral("Snippet1"), QStringLiteral("Keyword"), QStringLiteral("x"));
    }
    TOptionsContainer options;
    // NoIni skips the stored settings but still loads the snippets file.
    options.NoIni();
    ASSERT_EQ(options.SnippetList().size(), 2u);
    const TSnippetRecord& first = options.SnippetList().front();
    EXPECT_EQ(first.Keyword, u"fori");
    EXPECT_EQ(first.ShortCut, TShortCut(scShift | scCtrl | 'F'));
    EXPECT_TRUE(first.PositionActive);
    // The file gives only the row, 2; the other coordinate falls back to 1.
    EXPECT_EQ(first.Position, (TInkoryViewPosition { 1, 2 }));
    EXPECT_EQ(first.ExecuteWith, -1);
    EXPECT_EQ(first.Snippet, QStringList({ "for (;;) {", "    ✓", "}" }));

    // Removing the last element leaves the front one in place, so the reference "first" can still
    // be used in the comparisons below.
    options.SnippetList().pop_back();
    options.SnippetList().front().Description = QStringLiteral("Zählschleife");
    ASSERT_TRUE(options.WriteSnippets());
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(ReadBytes(SnippetsFilename()).startsWith("\xFF\xFE"));
    TOptionsContainer again;
    again.NoIni();
    ASSERT_EQ(again.SnippetList().size(), 1u); // the old second section is gone
    EXPECT_EQ(again.SnippetList().front().Description, u"Zählschleife");
    EXPECT_EQ(again.SnippetList().front().ShortCut, first.ShortCut);
    EXPECT_EQ(again.SnippetList().front().Snippet, first.Snippet);
}

TEST_F(OptionsTest, AFailedSnippetWriteIsReportedAndKeepsTheList)
{
    // The folder makes the write fail: the caller gets false, the user a message, and the folder
    // stays untouched.
    QDir().mkpath(SnippetsFilename()); // a folder where the file should be
    TOptionsContainer options;
    options.SnippetList().push_back({});
    EXPECT_FALSE(options.WriteSnippets());
    EXPECT_FALSE(FErrors.Messages.isEmpty());
    EXPECT_TRUE(QFileInfo(SnippetsFilename()).isDir());

    // Without a snippets file the list stays as it was.
    QDir(SnippetsFilename()).removeRecursively();
    options.NoIni();
    EXPECT_EQ(options.SnippetList().size(), 1u);
}

TEST_F(OptionsTest, TheBuiltInFileTypesKeepEveryFilterInItsPlace)
{
    SetFileTypeTextsSource(nullptr); // the language module's own texts
    TOptionsContainer options;
    options.NoIni();
    ASSERT_GT(options.FilterCount(), 100);
    EXPECT_TRUE(options.FileTypes().first().startsWith(u"ABAP="));
    EXPECT_TRUE(options.FileTypes().last().startsWith(u"Zig="));
    const QStringList parts = options.Filters().split(u'|');
    ASSERT_EQ(parts.size(), 2 * (options.FilterCount() + 1));
    // Masks belong at the odd positions. One filter without its masks, or with a stray bar in its
    // description, would shift all the parts after it.
    for (int i = 1; i < parts.size(); i += 2)
        EXPECT_TRUE(parts[i].startsWith(u'*')) << "masks expected at " << i << ": " << parts[i].toStdString();
    const int cpp = options.GetFilterIndex(QStringLiteral(".cpp"));
    // Minus 2 turns a filter index into a list position: one for "All Files", one because the list
    // counts from zero.
    EXPECT_TRUE(options.FileTypes().value(cpp - 2).startsWith(u"C++=")) << cpp;
    // Highlighters for different SQL dialects share one file type.
    EXPECT_EQ(options.GetFilterIndex(QString(), QStringLiteral("SQL - MySQL")),
        options.GetFilterIndex(QString(), QStringLiteral("SQL - Standard")));
}
