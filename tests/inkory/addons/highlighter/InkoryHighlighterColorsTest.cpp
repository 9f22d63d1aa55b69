/*
 * Checks how a theme passes from JSON into the colour, font and style settings, on to the
 * elements, and from there to the attributes that tokens carry. The tests write a theme and read
 * it back, give the reader odd and bad values, and count through a host how often a theme is put
 * in force. The last test changes one file on disk in several ways and loads it through new
 * highlighters. Order matters inside the tests, because what an earlier load left in force decides
 * what a later load has to do.
 */
#include "HighlighterTestSupport.h"

#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterExportJSON.h"
#include "inkory/addons/highlighter/InkoryHighlighterImportJSON.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString ThemeDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Themes");

void LoadTheme(TInkoryHighlighter& AHighlighter, const QByteArray& AJSON)
{
    QBuffer buffer;
    buffer.setData(AJSON);
    buffer.open(QIODevice::ReadOnly);
    AHighlighter.Colors()->LoadFromStream(&buffer);
}

} // namespace

TEST(HighlighterTheme, WriteThenReadRestoresEverything)
{
    TInkoryHighlighter written;
    TInkoryHighlighterColors* theme = written.Colors();
    const QStringList names = TInkoryColors::PropertyNames();
    // The exact count makes the test fail when a colour property is added or removed.
    ASSERT_EQ(names.size(), 108);
    // Index 7 gets clHighlight, index 8 gets RGB 8, 247, 16. The last index, 107, gives 107, 148,
    // 214, so no channel passes 255.
    for (int i = 0; i < names.size(); ++i) // distinct values, named and numeric
        theme->TargetColors()->WriteColor(names[i], i % 7 == 0 ? clHighlight : RGBToColor(i, 255 - i, i * 2));
    for (int kind = 0; kind < 6; ++kind) {
        // The name holds a non-ASCII letter, so the text encoding is checked in both directions as
        // well.
        theme->TargetFonts()->Font(TInkoryFonts::TKind(kind))->SetName(QStringLiteral("F\u00f6nt %1").arg(kind));
        theme->TargetFonts()->Font(TInkoryFonts::TKind(kind))->SetSize(10 + kind);
    }
    // The remainder keeps the value within four style bits: kind 3 sets the lowest two, and kind
    // 16 would start again with none.
    for (int kind = 0; kind < TInkoryFontStyles::fsKindCount; ++kind)
        theme->TargetFontStyles()->SetStyle(TInkoryFontStyles::TKind(kind), TFontStyles::FromBits(kind % 16));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("th\u00e9me.json"));
    theme->SaveToFile(file);

    TInkoryHighlighter read;
    read.Colors()->LoadFromFile(file);
    TInkoryHighlighterColors* loaded = read.Colors();
    for (const QString& name : names) {
        // The two start out different, so the comparison fails if ReadColor leaves both untouched.
        TColor expected = 0, actual = 1;
        theme->TargetColors()->ReadColor(name, expected);
        loaded->TargetColors()->ReadColor(name, actual);
        EXPECT_EQ(actual, expected) << name.toStdString();
    }
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(
            loaded->TargetFonts()->Font(TInkoryFonts::TKind(kind))->Name(), QStringLiteral("F\u00f6nt %1").arg(kind));
        EXPECT_EQ(loaded->TargetFonts()->Font(TInkoryFonts::TKind(kind))->Size(), 10 + kind);
    }
    for (int kind = 0; kind < TInkoryFontStyles::fsKindCount; ++kind)
        EXPECT_EQ(loaded->TargetFontStyles()->Style(TInkoryFontStyles::TKind(kind)), TFontStyles::FromBits(kind % 16))
            << TInkoryFontStyles::PropertyName(TInkoryFontStyles::TKind(kind)).toStdString();
    EXPECT_FALSE(read.Loading());
    // The elements must have been rebuilt from the loaded styles, not just the style table filled.
    EXPECT_EQ(loaded->Element("String").FontStyles,
        loaded->TargetFontStyles()->Style(TInkoryFontStyles::fsStringOfCharacters));
}

TEST(HighlighterTheme, ShippedThemes)
{
    // The default theme is exactly what the writer makes of the built-in settings.
    TInkoryHighlighter defaults;
    // The comparison is byte for byte, so a change to a built-in setting or to the writer's layout
    // also needs a new Default.json.
    EXPECT_EQ(
        TInkoryHighlighterExportJSON(defaults.Colors()).ThemeToJSON().toUtf8(), ReadFile(ThemeDir + "/Default.json"));

    TInkoryHighlighter dark;
    dark.Colors()->LoadFromFile(ThemeDir + "/Dark.json");
    EXPECT_EQ(dark.Colors()->TargetColors()->EditorBackground(), 0x00201C1A);
    // The same value must arrive in the element, which is where the token attributes get their
    // colours.
    EXPECT_EQ(dark.Colors()->Element("Editor").Background, 0x00201C1A);
    EXPECT_TRUE(dark.Colors()->Element("ReservedWord").FontStyles.Contains(fsBold));
}

TEST(HighlighterTheme, ReaderRules)
{
    TInkoryHighlighter highlighter;
    TInkoryHighlighterColors* theme = highlighter.Colors();
    // Values that differ from what the theme below gives, so it shows whether a blank name or a
    // size that is not a number overwrites them.
    theme->TargetFonts()->Text()->SetName("Keep Me");
    theme->TargetFonts()->Text()->SetSize(13);
    LoadTheme(highlighter, R"({"Theme": {
        "Colors": {"EditorBackground": "", "EditorForeground": "clRed", "CaretNonBlinkingBackground": "$00123456"},
        "Fonts": {"Text": "   "}, "FontSizes": {"Text": "abc"},
        "Styles": [{"Name": "MethodName", "Style": "Bold;Italic"}, {"Name": "String", "Style": "xUnderlinex"},
                   {"Name": "Unknown", "Style": "Bold"}]}})");
    TInkoryColors* colors = theme->TargetColors();
    EXPECT_EQ(colors->EditorBackground(), clDefault); // stored as read: no replacement for this one
    EXPECT_EQ(colors->EditorForeground(), clRed);
    EXPECT_EQ(colors->CaretNonBlinkingBackground(), 0x00123456);
    EXPECT_EQ(colors->SelectionBackground(), 0x00A56D53); // omitted: back to its default
    EXPECT_EQ(theme->TargetFonts()->Text()->Name(), "Keep Me");
    EXPECT_EQ(theme->TargetFonts()->Text()->Size(), 13);
    TInkoryFontStyles* styles = theme->TargetFontStyles();
    EXPECT_EQ(styles->NameOfMethod(), (TFontStyles { fsBold, fsItalic }));
    // The style is found inside a longer word, so xUnderlinex still counts as underline.
    EXPECT_EQ(styles->StringOfCharacters(), (TFontStyles { fsUnderline }));
    EXPECT_TRUE(styles->ReservedWord().Empty()); // a theme's styles replace all of them

    // A failed load changes nothing and does not leave the highlighter loading.
    EXPECT_THROW(
        LoadTheme(highlighter, R"({"Theme": {"Colors": {"EditorForeground": "clBlue", "RulerBorder": "nope"}}})"),
        EJSONImportException);
    // clRed comes from the load before. The valid clBlue in the failed text must not be applied
    // just because the bad value is in another entry.
    EXPECT_EQ(colors->EditorForeground(), clRed);
    EXPECT_FALSE(highlighter.Loading());
}

TEST(HighlighterTheme, AttributesFollowElements)
{
    TInkoryHighlighter highlighter;
    LoadDefinition(highlighter, R"({"Highlighter": {"MainRules": {"Attributes": {"Element": "Editor"}, "SubRules": {
        "Range": [{"Attributes": {"Element": "Comment"}, "TokenRange": {"Open": "#"},
                   "SubRules": {"KeyList": [{"Words": ["todo"], "Attributes": {"Element": "ReservedWord", "ParentBackground": true}}]}}],
        "KeyList": [{"Words": ["odd"], "Attributes": {"Element": "NoSuchElement"}}]}}}})");
    LoadTheme(highlighter,
        R"({"Theme": {"Colors": {"EditorCommentBackground": "clYellow", "EditorReservedWordForeground": "clLime"},
        "Styles": [{"Name": "ReservedWord", "Style": "Bold"}]}})");
    highlighter.ResetRange();
    highlighter.SetLine("# todo");
    highlighter.Next();
    highlighter.Next();
    const TInkoryHighlighterAttribute* todo = highlighter.TokenAttribute();
    EXPECT_EQ(todo->Element, "ReservedWord");
    EXPECT_EQ(todo->Background, clYellow); // from the enclosing comment
    EXPECT_EQ(todo->Foreground, clLime);
    EXPECT_TRUE(todo->FontStyles.Contains(fsBold));
    highlighter.ResetRange();
    highlighter.SetLine("odd");
    // No Next is needed, since SetLine already stands on the first token.
    EXPECT_EQ(highlighter.TokenAttribute()->Foreground, clBlack); // unknown element: black on black
    EXPECT_EQ(highlighter.TokenAttribute()->Background, clBlack);
}

namespace {

class TCountingHost : public TInkoryHighlighterHost {
public:
    void ThemeApplied() override { ++Applied; }
    int Applied = 0;
};

const QByteArray RedTheme = R"({"Theme": {"Colors": {"EditorForeground": "clRed"}, "FontSizes": {"Text": "12"},
    "Styles": [{"Name": "Comment", "Style": "Italic"}]}})";

} // namespace

// Every document takes its theme from the same text; the text is read once, and a theme
// already in force is not applied again unless something it sets has changed since.
TEST(HighlighterTheme, AThemeAlreadyInForceIsNotAppliedAgain)
{
    TCountingHost host, otherHost;
    // Each highlighter has its own host, so that their counts stay apart.
    TInkoryHighlighter highlighter(&host), other(&otherHost);
    TInkoryHighlighterColors* theme = highlighter.Colors();
    LoadTheme(highlighter, RedTheme);
    LoadTheme(other, RedTheme);
    EXPECT_EQ(other.Colors()->TargetColors()->EditorForeground(), clRed);
    EXPECT_EQ(other.Colors()->TargetFonts()->Text()->Size(), 12);
    // The other highlighter had loaded this text already, yet the theme must still be applied once
    // here.
    EXPECT_EQ(otherHost.Applied, 1);
    LoadTheme(highlighter, RedTheme);
    EXPECT_EQ(host.Applied, 1);

    // Each kind of change brings the theme back on the next load: a colour, a font size,
    // a style, an element (as the skin sets the editor's).
    const std::function<void()> changes[] = {
        [&] { theme->TargetColors()->SetEditorForeground(clBlue); },
        [&] { theme->TargetFonts()->Text()->SetSize(20); },
        [&] { theme->TargetFontStyles()->SetStyle(TInkoryFontStyles::fsComment, TFontStyles()); },
        [&] { theme->Elements()["Editor"].Foreground = clBlue; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        LoadTheme(highlighter, RedTheme);
        // The first load counts as 1 and each change adds one more, so i = 0 expects 2 and i = 3
        // expects 5.
        EXPECT_EQ(host.Applied, int(i) + 2) << i;
        // All four values are checked after each change, whichever was altered, because the reload
        // must bring back the whole theme.
        EXPECT_EQ(theme->TargetColors()->EditorForeground(), clRed) << i;
        EXPECT_EQ(theme->TargetFonts()->Text()->Size(), 12) << i;
        EXPECT_EQ(theme->TargetFontStyles()->Comment(), TFontStyles { fsItalic }) << i;
        EXPECT_EQ(theme->Element("Editor").Foreground, clRed) << i;
    }

    // An edited theme is read anew, into every highlighter that loads it.
    QByteArray edited = RedTheme;
    edited.replace("clRed", "clGreen");
    for (TInkoryHighlighter* each : { &highlighter, &other }) {
        LoadTheme(*each, edited);
        EXPECT_EQ(each->Colors()->TargetColors()->EditorForeground(), clGreen);
    }
    // One from the first theme and one from the edited one.
    EXPECT_EQ(otherHost.Applied, 2);
    // Defaults put in force between two loads of one theme do not hide the second.
    theme->SetDefaults();
    LoadTheme(highlighter, edited);
    EXPECT_EQ(theme->TargetColors()->EditorForeground(), clGreen);
}

// A theme file is read once while it stays the same file; a file rewritten in place (same
// size, modification time set back), replaced or removed is not taken from what was read.
TEST(HighlighterTheme, AThemeFileChangedOnDiskIsReadAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("theme.json"));
    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves only this
    // lambda. The file is closed on return, so the text is on disk before the caller goes on.
    auto write = [&file](const QByteArray& AText) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite)); // in place: the inode stays
        // Opening with ReadWrite creates a missing file but does not empty an existing one, so the
        // old text is cut off here.
        out.resize(0);
        out.write(AText);
    };
    // A new highlighter for each call, so the colour cannot be left over from a theme that was in
    // force before.
    auto loaded = [&file] {
        TInkoryHighlighter highlighter;
        highlighter.Colors()->LoadFromFile(file);
        return highlighter.Colors()->TargetColors()->EditorForeground();
    };
    QByteArray blue = RedTheme;
    blue.replace("clRed", "clBlue");
    QByteArray lime = RedTheme;
    lime.replace("clRed", "clLime");
    // clBlue and clLime are both six letters long. With equal sizes, the size cannot give the
    // rewrite away below.
    ASSERT_EQ(blue.size(), lime.size());

    write(blue);
    EXPECT_EQ(loaded(), clBlue);
    EXPECT_EQ(loaded(), clBlue);
    struct stat before { };
    // The times must be taken between the two writes, as the second one changes them.
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    write(lime);
    // utimensat expects the access time first, then the modification time. It cannot set the
    // status change time, so that still moves on although inode, size and modification time are as
    // before.
    const timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    EXPECT_EQ(loaded(), clLime) << "rewritten in place with the same size and time";

    const QString other = dir.filePath(QStringLiteral("other.json"));
    // The copy is made while the first file still exists, so the two have different inodes. The
    // first is then removed because QFile::rename does not overwrite an existing file.
    QFile::copy(file, other);
    QFile::remove(file);
    {
        // The block closes the file, and so writes out its text, before the rename.
        QFile replacement(other);
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write(RedTheme);
    }
    QFile::rename(other, file);
    EXPECT_EQ(loaded(), clRed) << "replaced by another file";

    QFile::remove(file);
    TInkoryHighlighter highlighter;
    // What was read from this path earlier must not stand in for the file once it is gone.
    EXPECT_THROW(highlighter.Colors()->LoadFromFile(file), Exception) << "removed";
}
