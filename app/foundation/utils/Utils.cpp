/*
 * Picks and loads an editor's highlighter and colours, and offers small helpers for names,
 * colours, number bases and text widths. SetHighlighterByFileName and SetHighlighterByContent only
 * decide on a name; SetHighlighter loads the definition and records the document kind as a
 * property of the editor, where DocumentKind reads it back. The content check changes the
 * highlighter only when the text settles the matter, so it can follow the choice by file name. The
 * helpers keep nothing between calls.
 */
#include "app/foundation/utils/Utils.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"
#include "app/foundation/text/StringUtils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "platform/runtime/Exception.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIODevice>

#include <algorithm>

namespace {

const char* const DocumentKindProperty = "Tag";

// Drops the first "MS-DOS " with its blank, 7 characters, so that names with and without it lead
// to the same definition.
QString WithoutMSDOS(QString AName)
{
    const int at = AName.indexOf(QLatin1String("MS-DOS "));
    if (at >= 0)
        AName.remove(at, 7);
    return AName;
}

// File types whose name is not that of their highlighter.
QString HighlighterOfFileType(const QString& AFileType)
{
    if (AFileType == QLatin1String("Git"))
        return QStringLiteral("Git Ignore");
    return AFileType;
}

// HTML and SQL are matched by their beginning, so their variants share one kind; the other names
// must match in full, including case. Whatever is left counts as plain text.
TDocumentKind KindOfHighlighter(const QString& AName)
{
    if (AName == QLatin1String("Markdown"))
        return dkMarkdown;
    if (AName == QLatin1String("Rich Text Format"))
        return dkRTF;
    if (AName == QLatin1String("JSON"))
        return dkJSON;
    if (AName == QLatin1String("XML"))
        return dkXML;
    if (AName.startsWith(QLatin1String("HTML")))
        return dkHTML;
    if (AName.startsWith(QLatin1String("SQL")))
        return dkSQL;
    return dkText;
}

// The extension with its dot, lower-cased without the user's locale.
QString LowerExtension(const QString& AFilename)
{
    // The folder part is removed first, so that a dot in a folder's name is not taken for the
    // start of an extension. "Notes.TXT" gives ".txt", and a name without a dot gives an empty
    // string.
    const QString name = QFileInfo(AFilename).fileName();
    const int dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    QString extension = name.mid(dot);
    for (QChar& c : extension)
        if (c.unicode() < 0x80)
            c = QChar(QLatin1Char(char(std::tolower(c.unicode()))));
    return extension;
}

} // namespace

TDocumentKind DocumentKind(const TCustomInkory* AEditor)
{
    // An editor whose kind was never set has no such property and reads as the kind numbered 0.
    return AEditor ? TDocumentKind(AEditor->property(DocumentKindProperty).toInt()) : dkText;
}

void SetDocumentKind(TCustomInkory* AEditor, TDocumentKind AKind)
{
    if (AEditor)
        AEditor->setProperty(DocumentKindProperty, int(AKind));
}

void SetHighlighter(TCustomInkory* AEditor, const QString& AName, bool AForce)
{
    if (!AEditor)
        return;
    const QString name = WithoutMSDOS(AName);
    TInkoryHighlighter* highlighter = AEditor->Highlighter();
    // AForce reloads a definition even under the same name, for instance when its content has
    // changed.
    if (highlighter->Name() == name && !AForce)
        return;
    std::unique_ptr<QIODevice> stream = LanguageDataModule()->CreateHighlighterStream(name);
    // With nothing to load, the editor keeps its present highlighter and document kind.
    if (!stream || stream->size() == 0)
        return;
    // The modified state is put back when the function ends, however it ends, because a change of
    // highlighter is no edit of the document. The object is created before loading so that it
    // covers all the steps after it.
    const bool modified = AEditor->Modified();
    struct TRestoreModified {
        TCustomInkory* Editor;
        bool Modified;
        ~TRestoreModified() { Editor->SetModified(Modified); }
    } restore { AEditor, modified };
    highlighter->LoadFromStream(stream.get(), name);
    // The lines still point at ranges of the definition just freed: scan them anew before
    // anything paints, types or undoes.
    AEditor->RescanHighlighterRanges();

    bool folding = false;
    if (OptionsContainer()->ShowCodeFolding()) {
        // Python shows the folding margin only with this flag set; other highlighters need at
        // least one folding range, or outlining turned on.
        if (name == QLatin1String("Python"))
            folding = highlighter->BythonPreprocessor;
        else
            folding = highlighter->CodeFoldingRangeCount() > 0 || AEditor->CodeFolding()->Outlining();
    }
    AEditor->CodeFolding()->SetVisible(folding);
    SetDocumentKind(AEditor, KindOfHighlighter(name));
    AEditor->Invalidate();
}

void SetHighlighterByFileName(TCustomInkory* AEditor, const QString& AFilename)
{
    TOptionsContainer* options = OptionsContainer();
    const QString extension = LowerExtension(AFilename);
    if (!extension.isEmpty()) {
        // The first entry whose masks contain the extension decides, so the order of the file
        // types matters. An entry reads "type=masks"; one without "=" is all type and passes empty
        // masks on.
        for (const QString& entry : options->FileTypes()) {
            const int equals = entry.indexOf(u'=');
            const QString fileType = equals < 0 ? entry : entry.left(equals);
            const QString masks = TOptionsContainer::FileTypeMasks(equals < 0 ? QString() : entry.mid(equals + 1));
            if (!IsExtInFileMasks(extension, masks))
                continue;
            // A default SQL highlighter chosen in the options replaces that of every file type
            // with "SQL" in its name, and is therefore tested before the type's own.
            if (!options->DefaultSQLHighlighter().isEmpty() && fileType.contains(QLatin1String("SQL")))
                SetHighlighter(AEditor, options->DefaultSQLHighlighter());
            else if (extension == QLatin1String(".pdf"))
                SetHighlighter(AEditor, QStringLiteral("Text"));
            else
                SetHighlighter(AEditor, HighlighterOfFileType(fileType));
            return;
        }
    }
    // Reached for a name without an extension and for one that no entry covers.
    SetHighlighter(AEditor, options->DefaultHighlighter());
}

void SetHighlighterByContent(TCustomInkory* AEditor)
{
    if (!AEditor)
        return;
    const QString extension = LowerExtension(AEditor->Filename());
    // These two extensions are shared by several languages, so only for them is the text worth
    // searching.
    if (extension != QLatin1String(".h") && extension != QLatin1String(".m"))
        return;
    const QString text = AEditor->Text().toLower();
    // The Objective-C marks are tested first because the MATLAB ones are weak: "end" or "%" can
    // occur in nearly any source. When neither test succeeds, the highlighter stays as it was.
    if (text.contains(QLatin1String("@interface")) || text.contains(QLatin1String("@implementation"))
        || text.contains(QLatin1String("#import")))
        SetHighlighter(AEditor, QStringLiteral("Objective-C"));
    else if (extension == QLatin1String(".m")
        && (text.contains(QLatin1String("function")) || text.contains(u'%') || text.contains(QLatin1String("end"))))
        SetHighlighter(AEditor, QStringLiteral("MATLAB"));
}

void SetHighlighterColors(TCustomInkory* AEditor, const QString& AName, bool AForce)
{
    if (!AEditor)
        return;
    TInkoryHighlighterColors* colors = AEditor->Highlighter()->Colors();
    // The name becomes part of a path, so it is looked up in the theme folders only if it is a
    // plain name. The first folder that has the file wins.
    if (IsPlainDataName(AName))
        for (const QString& folder : ThemeFolders()) {
            const QString file = folder + AName + QStringLiteral(".json");
            if (QFileInfo::exists(file)) {
                colors->LoadFromFile(file);
                colors->SetName(AName);
                break;
            }
        }
    // Without AForce, a theme just read from a file already carries this name and is not loaded
    // again from the data module.
    if (AForce || colors->Name() != AName) {
        std::unique_ptr<QIODevice> stream = LanguageDataModule()->CreateHighlighterColorStream(AName);
        // A name found nowhere leaves the current colours in place.
        if (stream && stream->size() > 0) {
            colors->LoadFromStream(stream.get());
            colors->SetName(AName);
        }
    }
    AEditor->Invalidate();
}

QString GetSafeName(const QString& AText, bool AKeepBlanks)
{
    QString result = AText;
    for (QChar& c : result) {
        if ((c == u' ' && !AKeepBlanks) || QStringView(u"\"*/:<>?\\|").contains(c))
            c = u'_';
    }
    // Shortens the pairs that neighbouring replacements leave: without AKeepBlanks "a: b" first
    // becomes "a__b" and then "a_b".
    result.replace(QLatin1String("__"), QLatin1String("_"));
    return result;
}

QString ColorToHTMLColor(TColor AColor)
{
    // ColorToRGB comes first so that the bytes taken apart below are real colour parts. Red is in
    // the lowest byte, so 0x0080FF gives "#FF8000".
    const TColor rgb = ColorToRGB(AColor);
    return QString::asprintf(
        "#%02X%02X%02X", unsigned(rgb & 0xFF), unsigned((rgb >> 8) & 0xFF), unsigned((rgb >> 16) & 0xFF));
}

TColor HTMLColorToColor(const QString& AText)
{
    // Only the long form, one sign and six hex digits, is accepted; anything else gives clNone.
    if (AText.size() != 7)
        return clNone;
    bool ok = false;
    const uint value = AText.mid(1).toUInt(&ok, 16);
    if (!ok)
        return clNone;
    const uint red = (value >> 16) & 0xFF;
    const uint green = (value >> 8) & 0xFF;
    const uint blue = value & 0xFF;
    // The text has red first and TColor has it last, so the outer bytes change places: "#FF8000"
    // becomes 0x0080FF.
    return TColor(red | (green << 8) | (blue << 16));
}

QString HexToBinary(const QString& AText)
{
    const QString text = AText.toUpper();
    QString result;
    for (const QChar c : text) {
        // isDigit is also true for digits of other scripts, hence the ASCII limit; without it the
        // subtraction would give numbers far above 15.
        const int digit = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0'
            : c >= u'A' && c <= u'F'                        ? c.unicode() - u'A' + 10
                                                            : -1;
        if (digit < 0) {
            QString message = LanguageText(QStringLiteral("NotHexadecimalNumber"));
            ReportErrorMessage(message.isEmpty() ? QStringLiteral("This is not hexadecimal number.") : message);
            return {};
        }
        // Highest bit first, four per digit, so F gives 1111 and 1 gives 0001.
        for (int bit = 3; bit >= 0; --bit)
            result.append((digit >> bit) & 1 ? u'1' : u'0');
    }
    int zeros = 0;
    // Stops before the last character so that zero remains "0"; "1F" goes from "00011111" to
    // "11111".
    while (zeros < result.size() - 1 && result[zeros] == u'0')
        ++zeros;
    return result.mid(zeros);
}

QString BinaryToHex(const QString& AText)
{
    for (const QChar c : AText)
        if (c != u'0' && c != u'1') {
            QString message = LanguageText(QStringLiteral("NotBinaryNumber"));
            ReportErrorMessage(message.isEmpty() ? QStringLiteral("This is not binary number") : message);
            return {};
        }
    QString bits = AText;
    // Fills up on the left to whole groups of four, which the loop below relies on when it reads
    // bits[i + j]. "10110" becomes "00010110" and then "16".
    if (bits.size() % 4)
        bits.prepend(QString(4 - bits.size() % 4, u'0'));
    QString result;
    for (int i = 0; i < bits.size(); i += 4) {
        int digit = 0;
        for (int j = 0; j < 4; ++j)
            digit = digit * 2 + (bits[i + j] == u'1');
        result.append(QLatin1Char("0123456789ABCDEF"[digit]));
    }
    return result;
}

int BinaryToInt(const QString& AText)
{
    // Leading zeros don't count towards the limit of 31 digits, the most a positive int can hold.
    // An empty text or one of zeros gives 0.
    int first = 0;
    while (first < AText.size() && AText[first] == u'0')
        ++first;
    const int digits = int(AText.size()) - first;
    if (digits > 31)
        throw EConvertError(QStringLiteral("'%1' is too large a binary number").arg(AText));
    int result = 0;
    for (int i = first; i < AText.size(); ++i)
        result = result * 2 + (AText[i] == u'1');
    return result;
}

// Gives exactly ALength characters, and bits that don't fit are dropped: 5 in 8 places is
// "00000101", in 2 places "01". Zero and negative values give only zeros.
QString IntToBinary(int AValue, int ALength)
{
    QString result(std::max(ALength, 0), u'0');
    if (AValue <= 0)
        return result;
    // The limit of 31 keeps the shift below the sign bit.
    for (int i = 0; i < ALength && i < 31; ++i)
        if (AValue & (1 << i))
            result[ALength - 1 - i] = u'1';
    return result;
}

QString GetPathEllipsis(const QString& AText, const QFont& AFont, int ALeft, int ARight)
{
    const qreal width = std::max(ARight - ALeft, 10);
    const QFontMetricsF metrics(AFont);
    if (metrics.horizontalAdvance(AText) <= width)
        return AText;
    const int slash = AText.lastIndexOf(u'/');
    // The name keeps its slash, so a shortened path reads like "/home/.../file.txt".
    const QString name = slash < 0 ? AText : AText.mid(slash);
    const QString ellipsis = QStringLiteral("...");
    // The longest leading part that still fits before "..." and the file name.
    int low = 0;
    int high = slash < 0 ? 0 : slash;
    while (low < high) {
        // Rounded up because low moves to middle: with low 4 and high 5, rounding down would give
        // 4 again and the loop would never end.
        const int middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(AText.left(middle) + ellipsis + name) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    const QString candidate = AText.left(low) + ellipsis + name;
    if (metrics.horizontalAdvance(candidate) <= width)
        return candidate;
    // Even "..." and the name alone are too wide here, so the name itself is cut at its end.
    return metrics.elidedText(ellipsis + name, Qt::ElideRight, width);
}

QString StripAmpersands(const QString& AText)
{
    QString result = AText;
    result.remove(u'&');
    return result;
}

void SetButtonWidths(const QList<QAbstractButton*>& AButtons, int AMinimum)
{
    for (QAbstractButton* button : AButtons) {
        if (!button)
            continue;
        // Sizes are meant for 96 dots per inch: at 144 the scale is 1.5, so a minimum of 80
        // becomes 120 and the 12 pixels added to the text become 18.
        const qreal scale = button->logicalDpiX() / 96.0;
        const int minimum = qRound(AMinimum * scale);
        const int textWidth = qRound(QFontMetricsF(button->font()).horizontalAdvance(button->text()) + 12 * scale);
        button->setFixedWidth(std::max(textWidth, minimum));
    }
}
