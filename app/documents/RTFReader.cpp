/*
 * Turns RTF source into formatted text in a QTextDocument. ReadRTF clears the document and runs
 * one parser over the string from front to back: Run handles braces and plain characters,
 * ReadControl splits off what follows a backslash, and Apply acts on control words. The formatting
 * in force sits in FState, which an opening brace saves and a closing brace restores. Text goes
 * through AddText, which drops it, adds it to a font's name or inserts it, while \'hh bytes wait
 * in FPendingBytes and must be flushed before a change that affects how they decode or where they
 * land.
 */
#include "app/documents/RTFReader.h"

#include "platform/encoding/Encoding.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// What a group inherits and gives back: the whole struct is copied when a group opens, so
// formatting, Skip and Destination set inside last until its closing brace.
struct TRTFState {
    bool Skip = false; // inside a destination whose text is not shown
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Font = -1;
    int FontSize = 0; // half points; 0 = document default
    int Color = 0; // index into the colour table; 0 = automatic
    int UnicodeSkip = 1; // "\ucN": fallback characters after "\uN"
    enum TDestination { dsText, dsFontTable, dsColorTable, dsOther } Destination = dsText;
};

struct TRTFFont {
    QString Name;
    int CodePage = 0; // 0: the document's
};

// Maps an \fcharsetN number to a code page, 204 to 1251 for instance. An unlisted charset gives 0,
// which makes CurrentEncoding use the document's code page.
int CharsetCodePage(int ACharset)
{
    static const QHash<int, int> table
        = { { 0, 1252 }, { 128, 932 }, { 129, 949 }, { 134, 936 }, { 136, 950 }, { 161, 1253 }, { 162, 1254 },
              { 163, 1258 }, { 177, 1255 }, { 178, 1256 }, { 186, 1257 }, { 204, 1251 }, { 222, 874 }, { 238, 1250 } };
    return table.value(ACharset, 0);
}

class TRTFParser {
public:
    TRTFParser(const QString& AText, QTextDocument* ADocument)
        : FText(AText)
        , FCursor(ADocument)
    {
    }

    void Run();

private:
    void ReadControl();
    void Apply(const QString& AWord, bool AHasParameter, int AParameter);
    void AddText(const QString& AText);
    void AddByte(char AByte) { FPendingBytes.append(AByte); }
    void FlushBytes();
    void EndGroup();
    TEncoding* CurrentEncoding() const;

    // A reference, not a copy: the caller's string must outlive the parser, as it does in ReadRTF.
    const QString& FText;
    qsizetype FPosition = 0;
    QTextCursor FCursor;
    TRTFState FState;
    QList<TRTFState> FStack;
    int FDroppedDepth = 0; // groups opened beyond the depth limit
    int FCodePage = 1252;
    QHash<int, TRTFFont> FFonts;
    int FFontIndex = -1; // the font table entry being read
    QList<QColor> FColors;
    QColor FColorBuilding;
    bool FColorHasValue = false;
    QByteArray FPendingBytes; // "\'hh" bytes, decoded together so multi-byte code pages work
    int FSkipFallback = 0;
};

// The current font's code page wins over the document's. A page that has no encoding falls back to
// 1252, and FlushBytes to Latin-1 if even that is absent.
TEncoding* TRTFParser::CurrentEncoding() const
{
    int codePage = FCodePage;
    if (FState.Font >= 0 && FFonts.value(FState.Font).CodePage != 0)
        codePage = FFonts.value(FState.Font).CodePage;
    TEncoding* encoding = TEncoding::GetEncoding(codePage);
    return encoding ? encoding : TEncoding::GetEncoding(1252);
}

// Decodes the waiting bytes as one run: under code page 932 \'82\'a0 is a single character, not
// two. Callers flush before they change the font or the group, since the encoding is taken from
// the state at this moment.
void TRTFParser::FlushBytes()
{
    if (FPendingBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(FPendingBytes, QByteArray());
    TEncoding* encoding = CurrentEncoding();
    AddText(encoding ? encoding->GetString(bytes) : QString::fromLatin1(bytes));
}

void TRTFParser::AddText(const QString& AText)
{
    if (FState.Skip || FDroppedDepth > 0)
        return;
    if (FState.Destination == TRTFState::dsFontTable) {
        if (FFontIndex >= 0)
            FFonts[FFontIndex].Name += AText;
        return;
    }
    if (FState.Destination != TRTFState::dsText)
        return;
    QTextCharFormat format;
    format.setFontWeight(FState.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(FState.Italic);
    format.setFontUnderline(FState.Underline);
    if (FState.FontSize > 0)
        format.setFontPointSize(FState.FontSize / 2.0);
    // Names are trimmed again here because EndGroup tidies only the entry last read; in a font
    // table without a group per font the earlier names still carry their semicolon.
    if (FState.Font >= 0 && FFonts.contains(FState.Font)) {
        QString name = FFonts.value(FState.Font).Name.trimmed();
        if (name.endsWith(u';'))
            name.chop(1);
        if (!name.isEmpty())
            format.setFontFamilies({ name });
    }
    // Index 0, an index beyond the table and an entry without colour values leave the document's
    // default colour.
    if (FState.Color > 0 && FState.Color < FColors.size() && FColors[FState.Color].isValid())
        format.setForeground(FColors[FState.Color]);
    FCursor.insertText(AText, format);
}

void TRTFParser::EndGroup()
{
    // Before the state is restored, so the bytes decode with the font of the group they stand in.
    FlushBytes();
    // A dropped group pushed nothing, so its brace must not pop the stack.
    if (FDroppedDepth > 0) {
        --FDroppedDepth;
        return;
    }
    if (FState.Destination == TRTFState::dsFontTable && FFontIndex >= 0) {
        QString& name = FFonts[FFontIndex].Name;
        name = name.trimmed();
        if (name.endsWith(u';'))
            name.chop(1);
    }
    if (!FStack.isEmpty())
        FState = FStack.takeLast();
}

void TRTFParser::Run()
{
    while (FPosition < FText.size()) {
        const QChar c = FText.at(FPosition);
        if (c == u'\\') {
            ReadControl();
            continue;
        }
        ++FPosition;
        if (c == u'{') {
            FlushBytes();
            // With 64 groups on the stack the next one is only counted, and so is every group
            // inside it, so that closing braces pair up.
            if (FDroppedDepth > 0 || FStack.size() >= RTFMaxGroupDepth)
                ++FDroppedDepth;
            else
                FStack.append(FState);
            // Fallback skipping ends at a brace, so a short fallback cannot eat text beyond its
            // group.
            FSkipFallback = 0;
        } else if (c == u'}') {
            EndGroup();
            FSkipFallback = 0;
        } else if (c == u'\r' || c == u'\n') {
            // Line breaks of the file carry no meaning in rich text.
        } else if (FSkipFallback > 0) {
            --FSkipFallback;
        } else {
            FlushBytes();
            // A semicolon closes a colour entry. In {\colortbl;\red255\green0\blue0;} the first
            // one stores the automatic colour at index 0 and the second stores red at index 1,
            // which \cf1 then selects.
            if (FState.Destination == TRTFState::dsColorTable && c == u';') {
                FColors.append(FColorHasValue ? FColorBuilding : QColor());
                FColorBuilding = QColor(0, 0, 0);
                FColorHasValue = false;
            } else
                AddText(QString(c));
        }
    }
    FlushBytes();
}

void TRTFParser::ReadControl()
{
    ++FPosition; // the backslash
    if (FPosition >= FText.size())
        return;
    const QChar c = FText.at(FPosition);
    if (!c.isLetter() || c.unicode() > 127) {
        ++FPosition;
        if (c == u'\'') {
            // Near the end of the text mid gives fewer than two characters; advancing by what it
            // gave keeps FPosition within the text. An incomplete or non-hex pair is consumed
            // without adding a byte.
            const QString hex = FText.mid(FPosition, 2);
            FPosition += hex.size();
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            if (FSkipFallback > 0)
                --FSkipFallback;
            else if (ok && hex.size() == 2)
                AddByte(char(value));
            return;
        }
        if (FSkipFallback > 0) {
            --FSkipFallback;
            return;
        }
        FlushBytes();
        if (c == u'*')
            FState.Skip = true; // an optional destination we do not know
        else if (c == u'~')
            AddText(QString(QChar(0xA0)));
        else if (c == u'-')
            ; // optional hyphen
        else if (c == u'_')
            AddText(QString(QChar(0x2011)));
        else if (c == u'\r' || c == u'\n')
            Apply(QStringLiteral("par"), false, 0);
        else
            AddText(QString(c)); // "\\", "\{", "\}"
        return;
    }
    const qsizetype start = FPosition;
    while (FPosition < FText.size() && FText.at(FPosition).unicode() < 128 && FText.at(FPosition).isLetter())
        ++FPosition;
    const QString word = FText.mid(start, FPosition - start);
    bool hasParameter = false;
    qint64 parameter = 0;
    bool negative = false;
    if (FPosition < FText.size() && FText.at(FPosition) == u'-') {
        negative = true;
        ++FPosition;
    }
    while (FPosition < FText.size() && FText.at(FPosition).isDigit() && FText.at(FPosition).unicode() < 128) {
        hasParameter = true;
        // Past this bound further digits are read but ignored: the value stays at most 999999999,
        // which fits the int cast below.
        if (parameter < 100000000)
            parameter = parameter * 10 + FText.at(FPosition).digitValue();
        ++FPosition;
    }
    if (negative)
        parameter = -parameter;
    if (FPosition < FText.size() && FText.at(FPosition) == u' ')
        ++FPosition; // the delimiter belongs to the control word
    if (FSkipFallback > 0) {
        --FSkipFallback;
        return;
    }
    Apply(word, hasParameter, int(parameter));
}

void TRTFParser::Apply(const QString& AWord, bool AHasParameter, int AParameter)
{
    const bool on = !AHasParameter || AParameter != 0;
    if (AWord == u"u") {
        FlushBytes();
        AddText(QString(QChar(char16_t(AParameter < 0 ? AParameter + 65536 : AParameter))));
        FSkipFallback = FState.UnicodeSkip;
        return;
    }
    if (AWord != u"uc")
        FlushBytes();
    if (AWord == u"fonttbl")
        FState.Destination = TRTFState::dsFontTable;
    else if (AWord == u"colortbl") {
        FState.Destination = TRTFState::dsColorTable;
        FColors.clear();
        FColorBuilding = QColor(0, 0, 0);
        FColorHasValue = false;
    } else if (AWord == u"stylesheet" || AWord == u"info" || AWord == u"pict" || AWord == u"header"
        || AWord == u"footer" || AWord == u"headerl" || AWord == u"headerr" || AWord == u"footerl"
        || AWord == u"footerr" || AWord == u"object" || AWord == u"fldinst" || AWord == u"themedata"
        || AWord == u"latentstyles" || AWord == u"xmlnstbl" || AWord == u"listtable" || AWord == u"listoverridetable"
        || AWord == u"rsidtbl" || AWord == u"generator")
        FState.Skip = true;
    else if (AWord == u"ansicpg" && AHasParameter)
        FCodePage = AParameter;
    else if (AWord == u"f") {
        if (FState.Destination == TRTFState::dsFontTable) {
            FFontIndex = AParameter;
            FFonts[FFontIndex] = TRTFFont();
        } else
            FState.Font = AParameter;
    } else if (AWord == u"fcharset" && FState.Destination == TRTFState::dsFontTable && FFontIndex >= 0)
        FFonts[FFontIndex].CodePage = CharsetCodePage(AParameter);
    else if (AWord == u"cpg" && FState.Destination == TRTFState::dsFontTable && FFontIndex >= 0)
        FFonts[FFontIndex].CodePage = AParameter;
    else if (AWord == u"red" || AWord == u"green" || AWord == u"blue") {
        const int value = qBound(0, AParameter, 255);
        if (AWord == u"red")
            FColorBuilding.setRed(value);
        else if (AWord == u"green")
            FColorBuilding.setGreen(value);
        else
            FColorBuilding.setBlue(value);
        FColorHasValue = true;
    } else if (AWord == u"b")
        FState.Bold = on;
    else if (AWord == u"i")
        FState.Italic = on;
    else if (AWord == u"ul")
        FState.Underline = on;
    else if (AWord == u"ulnone")
        FState.Underline = false;
    else if (AWord == u"plain") {
        FState.Bold = FState.Italic = FState.Underline = false;
        FState.FontSize = 0;
        FState.Color = 0;
    } else if (AWord == u"fs" && AHasParameter)
        FState.FontSize = qBound(0, AParameter, 3200);
    else if (AWord == u"cf")
        FState.Color = AParameter;
    else if (AWord == u"uc")
        FState.UnicodeSkip = qBound(0, AParameter, 16);
    else if (AWord == u"par" || AWord == u"line") {
        // insertBlock goes round AddText, so its checks are repeated here to keep hidden or
        // dropped groups from adding empty paragraphs.
        if (!FState.Skip && FDroppedDepth == 0 && FState.Destination == TRTFState::dsText)
            FCursor.insertBlock();
    } else if (AWord == u"tab")
        AddText(QStringLiteral("\t"));
    else if (AWord == u"emdash")
        AddText(QString(QChar(0x2014)));
    else if (AWord == u"endash")
        AddText(QString(QChar(0x2013)));
    else if (AWord == u"bullet")
        AddText(QString(QChar(0x2022)));
    else if (AWord == u"lquote")
        AddText(QString(QChar(0x2018)));
    else if (AWord == u"rquote")
        AddText(QString(QChar(0x2019)));
    else if (AWord == u"ldblquote")
        AddText(QString(QChar(0x201C)));
    else if (AWord == u"rdblquote")
        AddText(QString(QChar(0x201D)));
}

} // namespace

void ReadRTF(const QString& ARTF, QTextDocument* ADocument)
{
    if (!ADocument)
        return;
    ADocument->clear();
    TRTFParser parser(ARTF, ADocument);
    parser.Run();
}
