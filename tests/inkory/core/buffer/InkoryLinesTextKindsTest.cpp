// Lines held one byte per character (compact) and as UTF-16 (wide) must read, edit,
// move and save exactly alike.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"
#include "tests/inkory/core/buffer/LinesStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// The lines of a text as the buffer cuts it: at CR, LF and CR LF, with the empty line
// after a final break.
QStringList SplitAsLoaded(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return AText.split(u'\n');
}

struct TKindCase {
    const char* Name;
    QString Text;
    int CodePage; // 65001 UTF-8, 28591 ISO-8859-1
    QList<bool> Compact; // per line
};

const QChar Nul(0), Sub(26);

// Latin-1 from U+0080 to U+00FF, with the ends.
QString HighLatin1()
{
    QString result;
    for (char16_t c = 0x80; c <= 0xFF; ++c)
        result.append(QChar(c));
    return result;
}

std::vector<TKindCase> KindCases()
{
    return {
        { "ASCII, LF", QStringLiteral("alpha\nbeta gamma\n\ndelta\n"), 65001, { true, true, false, true, false } },
        { "ASCII, CRLF and CR", QStringLiteral("one\r\ntwo\rthree\r\nfour"), 65001, { true, true, true, true } },
        { "Latin-1 in UTF-8", QStringLiteral("caf\u00e9\n\u00ff\u00e0\u00fc\nplain"), 65001, { true, true, true } },
        { "Latin-1 code page", HighLatin1() + QStringLiteral("\r\n\u00ff\r\n"), 28591, { true, true, false } },
        { "CJK", QStringLiteral("\u6f22\u5b57 text\nascii\n\u3042"), 65001, { false, true, false } },
        { "emoji (surrogate pairs)", QStringLiteral("a \U0001F600 b\n\U0001F680\nz"), 65001, { false, false, true } },
        { "NUL and SUB", QString("a") + Nul + "b" + Sub + "c\n" + Sub + "\n" + Nul + Nul + "\u6f22", 65001,
            { true, true, false } },
    };
}

std::vector<bool> CompactLines(const TInkoryLines& ALines)
{
    std::vector<bool> result;
    for (int i = 0; i < ALines.Count(); ++i)
        result.push_back(ALines.Items()[i].IsCompact());
    return result;
}

TEncoding* EncodingOf(int ACodePage)
{
    return ACodePage == 65001 ? UTF8WithoutBOM() : TEncoding::GetEncoding(ACodePage);
}

} // namespace

TEST(TInkoryLinesTextKindsTest, LoadedLinesReadAndSaveAsTheirText)
{
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.Name);
        TEncoding* encoding = EncodingOf(c.CodePage);
        ASSERT_TRUE(encoding);
        const QByteArray bytes = encoding->GetBytes(c.Text);
        TInkoryLines lines(nullptr);
        Load(lines, bytes, encoding);
        QStringList expected = SplitAsLoaded(c.Text);
        for (QString& line : expected)
            line.replace(Nul, Sub); // NULs are held as the placeholder
        ASSERT_EQ(Texts(lines), expected);
        ASSERT_EQ(lines.Count(), c.Compact.size());
        QString scratch;
        for (int i = 0; i < lines.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines.Items()[i].IsCompact(), c.Compact[i]);
            EXPECT_EQ(lines.TextLines(i), expected[i]);
            EXPECT_EQ(lines.TextView(i, scratch), expected[i]);
            EXPECT_EQ(lines.StringLength(i), expected[i].size());
            QString copied(expected[i].size(), Qt::Uninitialized);
            EXPECT_EQ(lines.CopyText(i, copied.data()), expected[i].size());
            EXPECT_EQ(copied, expected[i]);
        }
        EXPECT_EQ(Save(lines), bytes);
        EXPECT_EQ(lines.Text().size(), lines.GetTextLength());

        // The text moves to another buffer with its blocks; the first is gone after.
        TInkoryLines adopted(nullptr);
        {
            TInkoryLines loader(nullptr);
            Load(loader, bytes, encoding);
            adopted.AdoptLoadedText(loader.TakeLoadedText());
        }
        EXPECT_EQ(Texts(adopted), expected);
        EXPECT_EQ(Save(adopted), bytes);
    }
}

// Each line is edited to a character that needs UTF-16 and back to its own text: the
// saved bytes follow the text, and lines taken out and put back are the same text.
TEST(TInkoryLinesTextKindsTest, EditsChangeAKindBothWaysAndKeepTheBytes)
{
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.Name);
        TEncoding* encoding = EncodingOf(c.CodePage);
        const QByteArray bytes = encoding->GetBytes(c.Text);
        TInkoryLines lines(nullptr);
        Load(lines, bytes, encoding);
        const QStringList loaded = Texts(lines);
        for (int i = 0; i < lines.Count(); ++i) {
            SCOPED_TRACE(i);
            const QString wide = loaded[i] + QStringLiteral("\u00e9");
            EXPECT_EQ(lines.ExchangeStrings(i, QString(wide)), loaded[i]);
            EXPECT_EQ(lines.Strings(i), wide);
            EXPECT_FALSE(lines.Items()[i].IsCompact());
            lines.SetStrings(i, loaded[i]);
        }
        EXPECT_EQ(Texts(lines), loaded);
        EXPECT_EQ(Save(lines), bytes);

        // Out and back in one step, as undo does: compact lines stay compact both ways, also
        // when the text they came from was replaced meanwhile (its memory used again).
        Load(lines, bytes, encoding);
        const std::vector<bool> compact = CompactLines(lines);
        TInkoryLineBlock taken
            = lines.ReplaceLines(0, lines.Count(), TInkoryLineBlock { TInkoryLineTexts({ QStringLiteral("x") }), {} });
        EXPECT_EQ(taken.Texts.ToStringList(), loaded);
        Load(lines, QByteArray(bytes.size(), 'z'), encoding);
        lines.ReplaceLines(0, lines.Count(), std::move(taken));
        EXPECT_EQ(Texts(lines), loaded);
        EXPECT_EQ(CompactLines(lines), compact);
        if (!c.Text.contains(Nul)) { // lines put back do not know their NULs from their SUBs
            EXPECT_EQ(Save(lines), bytes);
        }
    }
}

// Edits inside a line (typing and deleting in place) make a compact line wide with the
// same text first: the line reads as its text edited, and edited back it saves its bytes.
TEST(TInkoryLinesTextKindsTest, EditsInsideALineKeepItsText)
{
    struct TEdit {
        int Position; // -1: the line's end
        int Count;
        QString Text;
    };
    const TEdit edits[] = {
        { -1, 0, QStringLiteral("x") }, // typed at the end
        { 1, 0, QStringLiteral("\u6f22") }, // a character that needs UTF-16
        { 0, 1, QString() }, // deleted at the start
        { -1, 0, QStringLiteral("\U0001F600") },
    };
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.Name);
        TEncoding* encoding = EncodingOf(c.CodePage);
        const QByteArray bytes = encoding->GetBytes(c.Text);
        TInkoryLines lines(nullptr);
        Load(lines, bytes, encoding);
        const QStringList loaded = Texts(lines);
        QStringList model = loaded;
        for (int i = 0; i < lines.Count(); ++i) {
            SCOPED_TRACE(i);
            for (const TEdit& edit : edits) {
                const int at = edit.Position < 0 ? int(model[i].size()) : qMin(edit.Position, int(model[i].size()));
                lines.EditInLine(i, at, edit.Count, edit.Text);
                model[i].replace(at, edit.Count, edit.Text);
                ASSERT_EQ(lines.Strings(i), model[i]);
                EXPECT_EQ(lines.StringLength(i), model[i].size());
            }
            EXPECT_FALSE(lines.Items()[i].IsCompact());
            // Back to the loaded text by edits in place alone.
            lines.EditInLine(i, 0, INT_MAX, loaded[i]);
            EXPECT_EQ(lines.Strings(i), loaded[i]);
        }
        EXPECT_EQ(Texts(lines), loaded);
        if (!c.Text.contains(Nul)) { // a SUB put back by an edit is a SUB of the text
            EXPECT_EQ(Save(lines), bytes);
        }
    }
}

// Sorting swaps records of both kinds; trimming makes a compact line wide.
TEST(TInkoryLinesTextKindsTest, SortAndTrimMixedKinds)
{
    TInkoryLines lines(nullptr);
    Load(lines, QStringLiteral("delta  \n\u6f22\nalpha\n \u00e9cho\nbeta").toUtf8(), UTF8WithoutBOM());
    QStringList expected = Texts(lines);
    const auto byCodeUnit = [](TInkoryLines* AList, int ALeft, int ARight) {
        return QString::compare(AList->Strings(ALeft), AList->Strings(ARight));
    };
    lines.CustomSort(0, lines.Count() - 1, byCodeUnit);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Texts(lines), expected);
    lines.Trim(tsBoth, 0, lines.Count() - 1);
    EXPECT_EQ(Texts(lines), QStringList({ "\u00e9cho", "alpha", "beta", "delta", "\u6f22" }));
}

// Saving with trimming: blanks at a line's end go and a SUB or a NUL stops the trimming,
// whichever way the line is held; the buffer keeps its text.
TEST(TInkoryLinesTextKindsTest, TrimmingOnSaveTreatsBothKindsAlike)
{
    const QString text = QStringLiteral("code  \t\r\ncaf\u00e9 \n\u6f22 \nkeep") + Sub + " \n" + Nul + " \n  ";
    const QByteArray expected
        = QStringLiteral("code\r\ncaf\u00e9\n\u6f22\nkeep").toUtf8() + "\x1a\n" + QByteArray(1, '\0') + "\n";
    TInkoryLines lines(nullptr);
    Load(lines, text.toUtf8(), UTF8WithoutBOM());
    ASSERT_TRUE(lines.Items()[0].IsCompact());
    ASSERT_FALSE(lines.Items()[2].IsCompact());
    lines.SetTrimTrailingSpaces(true);
    EXPECT_EQ(Save(lines), expected);
    EXPECT_EQ(lines.Strings(0), QStringLiteral("code  \t"));
}
