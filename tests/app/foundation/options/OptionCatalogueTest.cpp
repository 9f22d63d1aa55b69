/*
 * Checks the table of settings behind the options container: its keys, its defaults, and how
 * values pass to the INI file and back. Each entry of IniValues carries a section, a name and a
 * getter that gives the value as text, so whole containers can be compared in one loop. Further
 * tests go through the typed getters and setters, and through files written by hand, to fix how
 * stored text is interpreted.
 */
#include "tests/app/foundation/options/OptionsTestSupport.h"

#include "app/foundation/IniFile.h"

#include <QSet>

namespace {

// Looks a setting up by its exact key and returns its value as the text of the table's getter. An
// unknown key records a failure and the test goes on; without that failure, a mistyped key in a
// case that expects empty text would pass unnoticed.
QString Setting(const TOptionsContainer& AOptions, const QString& AKey)
{
    for (const TIniValue& value : TOptionsContainer::IniValues())
        if (value.Name == AKey)
            return value.Get(&AOptions);
    ADD_FAILURE() << "no setting " << AKey.toStdString();
    return {};
}

} // namespace

TEST_F(OptionsTest, EveryKeyIsDeclaredOnceInTheOptionsSection)
{
    QSet<QString> keys;
    for (const TIniValue& value : TOptionsContainer::IniValues()) {
        EXPECT_EQ(value.Section, u"Options");
        // Names are compared in lower case, so two keys that differ only in case count as
        // duplicates.
        EXPECT_FALSE(keys.contains(value.Name.toLower())) << value.Name.toStdString();
        keys.insert(value.Name.toLower());
    }
    // Adding or removing a setting means changing this number too.
    EXPECT_EQ(keys.size(), 653);
}

TEST_F(OptionsTest, DefaultsOfEachGroupAndKind)
{
    TOptionsContainer options;
    EXPECT_EQ(options.TabWidth(), 0); // nothing is set before the settings are read
    options.NoIni();
    struct TCase {
        const char* Key;
        const char* Text;
    };
    const TCase cases[] = {
        { "AskToReloadModifiedFiles", "True" },
        { "AllowExitWithEsc", "False" },
        { "FilePollingInterval", "1000" },
        { "Language", "English" },
        { "BackupFileExtension", "bak" },
        { "BookmarkListWidth", "300" },
        { "MarkdownPreviewBackgroundColor", "clWhite" },
        { "MarkdownPreviewFontName", "Segoe UI" },
        { "OverwriteCaret", "5" },
        { "CompletionProposalShortcut", "Ctrl+Space" },
        { "CodeFoldingDelayInterval", "300" },
        { "TextFoldingOutlineCharacter", "." },
        { "TextFontName", "Consolas" },
        { "LeftMarginWidth", "57" },
        { "MatchingPairHighlightUnmatched", "True" },
        { "MinimapAlign", "1" },
        { "FileMaximumReadBufferSize", "524288" },
        { "RightMarginPosition", "120" },
        { "SearchSearchOnTypingDelayInterval", "300" },
        { "SelectionPrefixCharacters", "$@%:" },
        { "TabWidth", "2" },
        { "HexEditorCaretStyle", "2" },
        { "MenubarTabHeight", "20" },
        { "OutputIndent", "20" },
        { "RollOutMenuAlign", "1" },
        { "ImageViewKernel", "Lanczos" },
        { "PrintFontName", "Courier New" },
        { "StatusBarCaretFormat", "<row>: <column>" },
        { "XMLTreeWidth", "300" },
        { "DefaultSQLHighlighter", "SQL - Standard" },
        { "DirTabMargin", "3" },
        { "DocShowCloseButton", "1" },
        { "OutputShowCloseButton", "1" },
        { "SidebarMenuWidth", "38" },
        { "ScrollBarSize", "12" },
        { "HighlightActiveTabForegroundColor", "clHighlightText" },
        { "SpellCheckUnderlineColor", "$006B6BFF" },
        { "TidyShowErrors", "6" },
        { "TidyCSSPrefix", "c" },
        { "TidyAltText", "" },
        { "AIChatResponseTimeout", "120000" },
        { "AIChatDeepSeekModel", "deepseek-chat" },
        { "AIChatAPIKeyAIML", "" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Setting(options, QString::fromLatin1(c.Key)), QString::fromUtf8(c.Text)) << c.Key;

    // The same defaults through the typed getters: a number, an unsigned number, a single
    // character and UTF-8 bytes.
    EXPECT_EQ(options.TabWidth(), 2);
    EXPECT_EQ(options.CodeFoldingDelayInterval(), 300u);
    EXPECT_EQ(options.TextFoldingOutlineCharacter(), u'.');
    EXPECT_EQ(options.TidyCSSPrefix(), QByteArray("c"));
    // 4194304 is 4 * 1024 * 1024, that is 4 MiB.
    EXPECT_EQ(options.FileMinimumShowProgressSize(), 4194304);
    EXPECT_FALSE(options.MinimapVisible());
}

TEST_F(OptionsTest, AFileWithoutOptionsLoadsTheDefaultsAndSavesEveryKey)
{
    WriteBytes(IniFilename(), Utf8Ini("[Other]\r\nA=1\r\n"));
    TOptionsContainer loaded, defaults;
    loaded.ReadIniFile();
    defaults.NoIni();
    for (const TIniValue& value : TOptionsContainer::IniValues())
        EXPECT_EQ(value.Get(&loaded), value.Get(&defaults)) << value.Name.toStdString();

    loaded.WriteIniFile();
    TIniFile ini(IniFilename());
    QStringList keys;
    ini.ReadSection(QStringLiteral("Options"), keys);
    // Equal counts mean that settings with empty text, such as TidyAltText, get a line in the file
    // as well. The foreign section [Other] must survive the save.
    EXPECT_EQ(keys.size(), TOptionsContainer::IniValues().size());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("A"), QString()), u"1");
}

TEST_F(OptionsTest, SavedValuesRoundTripAndAnUnchangedSaveWritesNothing)
{
    TOptionsContainer options;
    options.NoIni();
    options.SetTabWidth(8);
    options.SetWordWrapActive(true);
    // 4000000000 is above the signed 32-bit limit of 2147483647, so a detour through int on the
    // way to the file or back would spoil it.
    options.SetSearchAutoCompleteDelayInterval(4000000000u);
    options.SetTextFoldingOutlineCharacter(u'#');
    options.SetTidyAltText(QStringLiteral("café ✓").toUtf8()); // handed to the library as UTF-8
    options.SetLanguage(QStringLiteral("Deutsch ✓"));
    options.WriteIniFile();

    TOptionsContainer again;
    again.ReadIniFile();
    EXPECT_EQ(again.TabWidth(), 8);
    EXPECT_TRUE(again.WordWrapActive());
    EXPECT_EQ(again.SearchAutoCompleteDelayInterval(), 4000000000u);
    EXPECT_EQ(again.TextFoldingOutlineCharacter(), u'#');
    EXPECT_EQ(QString::fromUtf8(again.TidyAltText()), QStringLiteral("café ✓"));
    EXPECT_EQ(again.Language(), u"Deutsch ✓");

    const QByteArray bytes = ReadBytes(IniFilename());
    // Writing a new file and renaming it over the old one would change the inode even when the
    // bytes are the same, so the comparison of contents below could not notice it.
    const ino_t inode = Inode(IniFilename());
    again.WriteIniFile();
    EXPECT_EQ(Inode(IniFilename()), inode) << "an unchanged save must not replace the file";
    EXPECT_EQ(ReadBytes(IniFilename()), bytes);
}

TEST_F(OptionsTest, StoredKeysStayAsWrittenIncludingTheRenamedAndMisspeltOnes)
{
    // The odd spellings are the keys that are really read, and correcting one in the table would
    // lose the value in existing files. The values also mix notations: a switch accepts 1, 0 and
    // "TRUE" in capitals, and a number accepts "True" as 1.
    WriteBytes(IniFilename(),
        Utf8Ini("[Options]\r\nMinimapChecked=1\r\nFileMinimunShowProgressSize=77\r\nTidyWrapAttibutes=TRUE\r\n"
                "ShowCaret=0\r\nTabWidth=True\r\n"));
    TOptionsContainer options;
    options.ReadIniFile();
    EXPECT_TRUE(options.MinimapVisible());
    EXPECT_EQ(options.FileMinimumShowProgressSize(), 77);
    EXPECT_TRUE(options.TidyWrapAttibutes());
    EXPECT_FALSE(options.ShowCaret());
    EXPECT_EQ(options.TabWidth(), 1);

    // A key named after the property is not the setting.
    WriteBytes(IniFilename(), Utf8Ini("[Options]\r\nMinimapVisible=True\r\nFileMinimumShowProgressSize=5\r\n"));
    TOptionsContainer other;
    other.ReadIniFile();
    // Both getters give their defaults, as if the file had no such lines.
    EXPECT_FALSE(other.MinimapVisible());
    EXPECT_EQ(other.FileMinimumShowProgressSize(), 4194304);
}

TEST_F(OptionsTest, ThemeAndHighlighterNamesLoseTheirListMarks)
{
    TOptionsContainer options;
    options.SetDefaultColor(QStringLiteral("Nord [TM]"));
    // Just one mark is taken off the end: "Dark [TM] [TM]" keeps its first. The highlighter name
    // loses the prefix "MS-DOS " instead.
    options.SetCompareColor(QStringLiteral("Dark [TM] [TM]"));
    options.SetDefaultHighlighter(QStringLiteral("MS-DOS Batch"));
    EXPECT_EQ(options.DefaultColor(), u"Nord");
    EXPECT_EQ(options.CompareColor(), u"Dark [TM]");
    EXPECT_EQ(options.DefaultHighlighter(), u"Batch");
}

TEST_F(OptionsTest, TheAccessorGivesOneContainer)
{
    TOptionsContainer* first = OptionsContainer();
    EXPECT_EQ(OptionsContainer(), first);
    // Releases the shared container that the first call to the accessor provided.
    FreeOptionsContainer();
}
