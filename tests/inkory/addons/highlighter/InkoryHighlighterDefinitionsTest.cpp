// Every shipped highlighter definition (data/Highlighters/*.json) and colour theme
// (data/Themes/*.json) is checked here, file by file.
//
// A definition must load, include only definitions that exist, tokenize its own sample
// to the end of every line with element names of the theme table, and tokenize the
// snippet of its table file tests/fixtures/highlighters/<name>.tokens as the table says
// (the format is described in TokenTable.h); the table also fixes its fold ranges and
// comment symbols, and every comment symbol must open a comment in the rules.
//
// Writing a table: put the snippet and a "====" line into the file, run this test with
// SCRIVELLE_TOKENS_OUT=<folder>, read the table it writes there for the snippet (tokens,
// folds, comments as the definition gives them), and copy it over once every line is
// what the language's reference says.
//
// A theme must set every colour, font and size, survive writing and reading back
// unchanged, and keep each element's text readable on its background.
#include "FoldRangeScan.h"
#include "HighlighterTestSupport.h"
#include "TokenTable.h"

#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterExportJSON.h"
#include "inkory/addons/highlighter/InkoryLineStateScanner.h"
#include "inkory/core/options/InkoryColors.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");
const QString TableDir = QStringLiteral(SCRIVELLE_FIXTURES "/highlighters");

// Serves included definitions from the shipped folder by plain name, and notes every
// name that could not be served.
class TShippedHost : public TInkoryHighlighterHost {
public:
    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) override
    {
        const bool plain
            = !AName.isEmpty() && !AName.contains(u'/') && !AName.contains(u'\\') && AName != ".." && AName != ".";
        auto file = std::make_unique<QFile>(DataDir + "/Highlighters/" + AName + ".json");
        if (!plain || !file->open(QIODevice::ReadOnly)) {
            Unresolved << AName;
            return nullptr;
        }
        return file;
    }
    void SetCodeFoldingOutlining(bool AValue) override { Outlining = AValue; }
    void SetTextFoldingActive(bool AValue) override { TextFolding = AValue; }

    QStringList Unresolved;
    bool Outlining = false;
    bool TextFolding = false;
};

QStringList FileNames(const QString& AFolder)
{
    QStringList names;
    for (const QFileInfo& info : QDir(AFolder).entryInfoList({ "*.json" }, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

std::string ParamName(const testing::TestParamInfo<QString>& AInfo)
{
    std::string name;
    for (QChar c : AInfo.param)
        name += c.isLetterOrNumber() && c.unicode() < 128 ? char(c.unicode()) : (c == u'+' ? 'P' : '_');
    return name;
}

bool IsBlank(const QString& AText)
{
    return AText.trimmed().isEmpty();
}

bool IsCommentElement(const QString& AElement)
{
    return AElement == QLatin1String("Comment") || AElement == QLatin1String("AssemblerComment");
}

void WriteActualTable(const QString& AFileName, const QStringList& ASnippet, const QList<TTokenTableEntry>& ATokens,
    const QList<TFoldRange>& AFolds, const TInkoryHighlighterComments& AComments)
{
    QString text = ASnippet.join(u'\n') + QStringLiteral("\n====\n") + FormatTokenEntries(ATokens);
    if (!AFolds.isEmpty())
        text += QStringLiteral("==== folds\n") + FormatFoldRanges(AFolds);
    if (AComments.LineCommentsFound || AComments.BlockCommentsFound) {
        text += QStringLiteral("==== comments\n");
        for (const QString& symbol : AComments.LineComments)
            text += QStringLiteral("line\t") + symbol + u'\n';
        for (int i = 0; i + 1 < AComments.BlockComments.size(); i += 2)
            text += QStringLiteral("block\t") + AComments.BlockComments[i] + u'\t' + AComments.BlockComments[i + 1]
                + u'\n';
    }
    QFile file(AFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

class DefinitionFile : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        QFile file(DataDir + "/Highlighters/" + GetParam() + ".json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_NO_THROW(LoadDefinition(Highlighter, bytes, GetParam()));
        ASSERT_TRUE(Highlighter.Loaded());
    }

    // Tokenizes lines as the control does, each from the range the previous one ended in;
    // fails when a line is not covered exactly by its tokens.
    QList<TTestToken> TokenizeLines(const QStringList& ALines)
    {
        QList<TTestToken> all;
        TInkoryRange* range = nullptr;
        for (int i = 0; i < ALines.size(); ++i) {
            const QString& line = ALines[i];
            if (range)
                Highlighter.SetRange(range);
            else
                Highlighter.ResetRange();
            Highlighter.SetLine(line);
            QString covered;
            int steps = 0;
            while (!Highlighter.EndOfLine() && steps++ <= 2 * line.size() + 2) {
                QString text;
                Highlighter.GetToken(text);
                covered += text;
                const TInkoryHighlighterAttribute* attribute = Highlighter.TokenAttribute();
                all.append({ text, attribute ? attribute->Element : QStringLiteral("<none>") });
                Highlighter.Next();
            }
            EXPECT_TRUE(Highlighter.EndOfLine()) << "line " << i + 1 << " never ends: " << line.toStdString();
            EXPECT_EQ(covered, line) << "line " << i + 1 << " is not covered by its tokens";
            range = Highlighter.Range();
        }
        return all;
    }

    TFoldScanMode FoldMode() const
    {
        if (Host.Outlining)
            return TFoldScanMode::Outlining;
        return Host.TextFolding ? TFoldScanMode::Indentation : TFoldScanMode::Regions;
    }

    bool HasFoldTables()
    {
        if (Host.Outlining || Host.TextFolding || Highlighter.FoldTags)
            return true;
        for (int i = 0; i < Highlighter.CodeFoldingRangeCount(); ++i)
            if (Highlighter.CodeFoldingRegions(i)->Count() > 0)
                return true;
        return false;
    }

    // A range that can never open (the empty shell of an include) paints nothing.
    void ExpectKnownElements(TInkoryRange* ARange)
    {
        const QStringList& elements = HighlighterElementNames();
        const auto expectKnown = [&](const TInkoryHighlighterAttribute* AAttribute) {
            EXPECT_TRUE(elements.contains(AAttribute->Element))
                << "unknown element \"" << AAttribute->Element.toStdString() << "\"";
        };
        const bool opens = ARange == Highlighter.MainRules() || !ARange->OpenToken->Symbols.join(QString()).isEmpty();
        if (opens)
            expectKnown(ARange->Attribute.get());
        for (int i = 0; i < ARange->GetKeyListCount(); ++i)
            expectKnown(ARange->GetKeyList(i)->Attribute.get());
        for (int i = 0; i < ARange->GetSetCount(); ++i)
            expectKnown(ARange->GetSet(i)->Attribute.get());
        for (int i = 0; i < ARange->GetRangeCount(); ++i)
            ExpectKnownElements(ARange->GetRange(i));
    }

    TShippedHost Host;
    TInkoryHighlighter Highlighter { &Host };
};

TEST_P(DefinitionFile, LoadsWithItsIncludesAndTokenizesItsSample)
{
    EXPECT_TRUE(Host.Unresolved.isEmpty()) << "unresolved includes: " << Host.Unresolved.join(", ").toStdString();
    ASSERT_FALSE(IsBlank(Highlighter.Sample));
    QString sample = Highlighter.Sample;
    sample.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TokenizeLines(sample.split(u'\n'));

    // Every rule takes its colours from an element of the theme table; any other name paints black on black.
    ExpectKnownElements(Highlighter.MainRules());
    for (const TInkoryMatchingPairToken& pair : Highlighter.MatchingPairs())
        EXPECT_TRUE(!pair.OpenToken.isEmpty() && !pair.CloseToken.isEmpty());
    const TInkoryHighlighterComments& comments = Highlighter.Comments();
    if (comments.LineCommentsFound || comments.BlockCommentsFound) {
        EXPECT_GT(Highlighter.CompletionProposalSkipRegions().Count(), 0) << "comments are not skipped by completion";
    }
}

TEST_P(DefinitionFile, TokenizesFoldsAndCommentsItsSnippetAsTheTableSays)
{
    const TTokenTable table = ReadTokenTable(TableDir + "/" + GetParam() + ".tokens");
    ASSERT_TRUE(table.Error.isEmpty()) << table.Error.toStdString();

    QList<TTokenTableEntry> actual;
    for (const TTestToken& token : TokenizeLines(table.Snippet))
        if (!IsBlank(token.Text) && token.Element != QLatin1String("Editor"))
            actual.append({ token.Text, token.Element });
    EXPECT_TRUE(actual == table.Tokens) << "the snippet gives these tokens:\n"
                                        << FormatTokenEntries(actual).toStdString();

    const bool foldable = HasFoldTables();
    EXPECT_EQ(foldable, table.Folds.has_value() && !table.Folds->isEmpty())
        << "a definition with fold tables needs a snippet with nested blocks and its \"==== folds\"";
    const QList<TFoldRange> folds = ScanFoldRanges(Highlighter, table.Snippet, FoldMode());
    EXPECT_TRUE(folds == table.Folds.value_or(QList<TFoldRange>())) << "the snippet gives these fold ranges:\n"
                                                                    << FormatFoldRanges(folds).toStdString();

    EXPECT_EQ(Highlighter.Comments().LineComments, table.LineComments);
    EXPECT_EQ(Highlighter.Comments().BlockComments, table.BlockComments);

    const QString out = qEnvironmentVariable("SCRIVELLE_TOKENS_OUT");
    if (!out.isEmpty())
        WriteActualTable(out + "/" + GetParam() + ".tokens", table.Snippet, actual, folds, Highlighter.Comments());
}

// What the comment commands insert must read as a comment, and the text after it as code again.
TEST_P(DefinitionFile, CommentSymbolsOpenCommentsInTheRules)
{
    const TInkoryHighlighterComments& comments = Highlighter.Comments();
    QStringList lines;
    for (const QString& symbol : comments.LineComments)
        lines << symbol + QStringLiteral(" note");
    for (int i = 0; i + 1 < comments.BlockComments.size(); i += 2)
        lines << comments.BlockComments[i] + QStringLiteral(" note ") + comments.BlockComments[i + 1];
    for (const QString& line : lines) {
        TInkoryRange* end = nullptr;
        for (const TTestToken& token : Tokenize(Highlighter, line, nullptr, &end)) {
            EXPECT_TRUE(IsBlank(token.Text) || IsCommentElement(token.Element))
                << line.toStdString() << ": " << token.Text.toStdString() << " is " << token.Element.toStdString();
        }
        EXPECT_EQ(end, Highlighter.MainRules()) << line.toStdString() << " leaves the comment open";
    }
}

// The states that the line-state scanner gives lines, with and without the first look at
// which lines may change them, are those of tokenizing every line; over the sample, the
// snippet and comments left open across lines, in both orders of the lines.
TEST_P(DefinitionFile, LineStateScannerAgreesWithTokenizing)
{
    QString sample = Highlighter.Sample;
    sample.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = sample.split(u'\n');
    lines += ReadTokenTable(TableDir + "/" + GetParam() + ".tokens").Snippet;
    const TInkoryHighlighterComments& comments = Highlighter.Comments();
    for (int i = 0; i + 1 < comments.BlockComments.size(); i += 2)
        lines << QStringLiteral("a ") + comments.BlockComments[i] + QStringLiteral(" open")
              << QStringLiteral("\"quoted\" and 'q' inside")
              << QStringLiteral("x ") + comments.BlockComments[i + 1] + QStringLiteral(" y");
    QStringList reversed = lines;
    std::reverse(reversed.begin(), reversed.end());
    lines += reversed;

    std::vector<TInkoryRange*> exact;
    TInkoryRange* range = nullptr;
    for (const QString& line : lines) {
        Tokenize(Highlighter, line, range, &range);
        exact.push_back(range);
    }
    for (const bool firstLook : { false, true }) {
        SCOPED_TRACE(firstLook ? "with the first look" : "line by line");
        TInkoryLineStateScanner scanner(&Highlighter);
        TInkoryRange* state = nullptr;
        bool looks = false;
        for (int i = 0; i < lines.size(); ++i) {
            state = scanner.EndRange(state, lines[i], !looks || scanner.MayExit(lines[i]));
            if (firstLook && i == 0)
                looks = scanner.PrepareMayExit();
            ASSERT_EQ(state, exact[std::size_t(i)]) << "line " << i + 1 << ": " << lines[i].toStdString();
        }
    }
}

// What a definition gives the control, written out: the tokens of a text with their
// element, colours and kind, the fold ranges, comment symbols and the other tables.
QString Behaviour(TInkoryHighlighter& AHighlighter, TShippedHost& AHost, const QStringList& ALines)
{
    QString text;
    TInkoryRange* range = nullptr;
    for (const QString& line : ALines) {
        for (const TTestToken& token : Tokenize(AHighlighter, line, range, &range)) {
            const TInkoryHighlighterAttribute* attribute = AHighlighter.TokenAttribute();
            text += QStringLiteral("%1|%2|%3|%4\n")
                        .arg(token.Text, token.Element)
                        .arg(attribute ? attribute->Foreground : 0)
                        .arg(attribute ? attribute->Background : 0);
        }
        text += QStringLiteral("type %1\n").arg(int(AHighlighter.TokenType()));
    }
    const TFoldScanMode mode = AHost.Outlining ? TFoldScanMode::Outlining
        : AHost.TextFolding                    ? TFoldScanMode::Indentation
                                               : TFoldScanMode::Regions;
    text += FormatFoldRanges(ScanFoldRanges(AHighlighter, ALines, mode));
    text += AHighlighter.Comments().LineComments.join(u' ') + AHighlighter.Comments().BlockComments.join(u' ');
    for (const TInkoryMatchingPairToken& pair : AHighlighter.MatchingPairs())
        text += pair.OpenToken + pair.CloseToken;
    text += QStringLiteral("|%1|%2|%3|%4|%5")
                .arg(AHighlighter.CompletionProposalSkipRegions().Count())
                .arg(AHighlighter.CodeFoldingRangeCount())
                .arg(AHighlighter.CodeFoldingVoidElements() ? AHighlighter.CodeFoldingVoidElements()->join(u' ') : "")
                .arg(AHost.Outlining * 2 + AHost.TextFolding)
                .arg(AHighlighter.BythonPreprocessor * 4 + AHighlighter.FoldTags * 2
                    + AHighlighter.MatchingPairHighlight);
    for (const TInkoryCharSet& set : { AHighlighter.FoldKeyChars, AHighlighter.FoldOpenKeyChars,
             AHighlighter.FoldCloseKeyChars, AHighlighter.SkipOpenKeyChars, AHighlighter.SkipCloseKeyChars,
             AHighlighter.ExludedWordBreakCharacters, AHighlighter.Comments().Chars }) {
        text += u'|';
        for (ushort c = 0; c < 256; ++c)
            if (set.Contains(QChar(c)))
                text += QChar(c);
    }
    return text;
}

// The second highlighter of a definition copies the rules the first one read; the copy
// must behave exactly as the read.
TEST_P(DefinitionFile, ASecondLoadOfTheSameTextBehavesAsTheFirst)
{
    // A text no other test reads, so that the first load reads it.
    const QByteArray bytes = ReadFile(DataDir + "/Highlighters/" + GetParam() + ".json") + "\n ";
    const TTokenTable table = ReadTokenTable(TableDir + "/" + GetParam() + ".tokens");
    QStringList lines = table.Snippet;
    lines << Highlighter.Sample.split(u'\n');
    TShippedHost firstHost, secondHost;
    TInkoryHighlighter first(&firstHost), second(&secondHost);
    LoadDefinition(first, bytes, GetParam());
    LoadDefinition(second, bytes, GetParam());
    EXPECT_EQ(Behaviour(second, secondHost, lines), Behaviour(first, firstHost, lines));
    EXPECT_EQ(secondHost.Unresolved, firstHost.Unresolved);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DefinitionFile, testing::ValuesIn(FileNames(DataDir + "/Highlighters")), ParamName);

// Relative luminance contrast of two resolved colours (1 to 21).
double Contrast(TColor AForeground, TColor ABackground)
{
    const auto luminance = [](TColor AColor) {
        const auto channel = [](int AValue) {
            const double c = AValue / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const TColor rgb = ColorToRGB(AColor);
        return 0.2126 * channel(GetRValue(rgb)) + 0.7152 * channel(GetGValue(rgb)) + 0.0722 * channel(GetBValue(rgb));
    };
    const double a = luminance(AForeground), b = luminance(ABackground);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ThemeFile : public testing::TestWithParam<QString> {
protected:
    QString FileName() const { return DataDir + "/Themes/" + GetParam() + ".json"; }
};

TEST_P(ThemeFile, SetsEverythingAndReadsBackAsWritten)
{
    const QJsonObject theme = QJsonDocument::fromJson(ReadFile(FileName())).object().value("Theme").toObject();
    for (const QString& name : TInkoryColors::PropertyNames())
        EXPECT_TRUE(theme.value("Colors").toObject().contains(name)) << "no colour " << name.toStdString();
    for (const char* font : { "CodeFoldingHint", "CompletionProposal", "LineNumbers", "Minimap", "Ruler", "Text" }) {
        EXPECT_FALSE(theme.value("Fonts").toObject().value(font).toString().trimmed().isEmpty()) << font;
        EXPECT_GT(theme.value("FontSizes").toObject().value(font).toString().toInt(), 0) << font;
    }

    TInkoryHighlighter loaded;
    ASSERT_NO_THROW(loaded.Colors()->LoadFromFile(FileName()));
    const QString written = TInkoryHighlighterExportJSON(loaded.Colors()).ThemeToJSON();
    TInkoryHighlighter reread;
    QBuffer buffer;
    buffer.setData(written.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    ASSERT_NO_THROW(reread.Colors()->LoadFromStream(&buffer));
    EXPECT_EQ(TInkoryHighlighterExportJSON(reread.Colors()).ThemeToJSON().toStdString(), written.toStdString());
}

TEST_P(ThemeFile, EveryElementIsReadableOnItsBackground)
{
    TInkoryHighlighter highlighter;
    ASSERT_NO_THROW(highlighter.Colors()->LoadFromFile(FileName()));
    const TColor editorBackground = highlighter.Colors()->Element("Editor").Background;
    for (const QString& name : HighlighterElementNames()) {
        const TInkoryHighlighterElement element = highlighter.Colors()->Element(name);
        const TColor background = element.Background == clNone ? editorBackground : element.Background;
        // Plain text must be easy to read; highlighted elements at least clearly visible.
        const double minimum = name == QLatin1String("Editor") ? 4.5 : 3.0;
        EXPECT_GE(Contrast(element.Foreground, background), minimum) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ThemeFile, testing::ValuesIn(FileNames(DataDir + "/Themes")), ParamName);

} // namespace
