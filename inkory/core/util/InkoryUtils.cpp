/*
 * Collects free helpers for text, colours, bitmaps, UTF-8 detection, search engine names and
 * message boxes, plus a guard object for busy cursors. The helpers keep no state between calls:
 * text and colour routines return new values, while a few write through reference parameters, such
 * as the tab flag or the resized image. The cursor guard is the exception, since it pushes onto
 * Qt's application-wide override stack and must pop as many entries as it pushed. ASCII case
 * changes and blank tests go through the small inline functions at the top, so the routines using
 * them agree on what a letter or a blank is.
 */
#include "inkory/core/util/InkoryUtils.h"
#include "inkory/core/util/InkoryMessageDialog.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QThread>

#include <cstring>

// Sets the start of a text: characters count from 1, lines from 0.
void InitTextPosition(TInkoryTextPosition& APosition)
{
    APosition = { 1, 0 };
}

namespace {
inline bool IsAsciiUpper(char16_t c)
{
    return c >= 'A' && c <= 'Z';
}
inline bool IsAsciiLower(char16_t c)
{
    return c >= 'a' && c <= 'z';
}
inline char16_t AsciiUpper(char16_t c)
{
    return IsAsciiLower(c) ? char16_t(c - 32) : c;
}
inline char16_t AsciiLower(char16_t c)
{
    return IsAsciiUpper(c) ? char16_t(c + 32) : c;
}
inline bool IsBlank(char16_t c)
{
    return c <= 0x20 && c != InkoryNulPlaceholder;
}
} // namespace

QString ToggleCase(const QString& AText)
{
    QString result = AText;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        // If upper-casing changes nothing, the character is a capital or no letter at all, and
        // AsciiLower handles both: 'B' becomes 'b', '1' stays '1'.
        c = AsciiUpper(u) == u ? AsciiLower(u) : AsciiUpper(u);
    }
    return result;
}

QString TitleCase(const QString& AText)
{
    QString result = AText;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t u = result[i].unicode();
        // Only U+0020 starts a new word, so "foo-bar BAZ" becomes "Foo-bar Baz" and a letter after
        // a tab is lowered. Reading the already converted neighbour is harmless because conversion
        // never creates or removes a space.
        result[i] = (i == 0 || result[i - 1] == u' ') ? AsciiUpper(u) : AsciiLower(u);
    }
    return result;
}

// Folds each listed letter, capital or small, to its plain ASCII capital, so U+015E, U+015F, 's'
// and 'S' all give 'S'. Other letters outside ASCII come back unchanged.
QChar CaseUpper(QChar AChar)
{
    switch (AChar.unicode()) {
    case 0x00C7:
    case 0x00E7:
        return u'C';
    case 0x011E:
    case 0x011F:
        return u'G';
    case 0x0130:
    case 0x0131:
        return u'I';
    case 0x015E:
    case 0x015F:
        return u'S';
    default:
        return AsciiUpper(AChar.unicode());
    }
}

QString TextTrim(const QString& AText)
{
    // Returns the shared string without a copy when neither end can be blank. A NUL placeholder at
    // an end has a code below 0x20, so it misses this shortcut, but the loops below stop at it.
    if (AText.isEmpty() || (AText.front().unicode() > 0x20 && AText.back().unicode() > 0x20))
        return AText;
    qsizetype first = 0, last = AText.size() - 1;
    while (first <= last && IsBlank(AText[first].unicode()))
        ++first;
    while (last >= first && IsBlank(AText[last].unicode()))
        --last;
    // For a text of blanks only, first has run past last, and the result is a null string.
    return first > last ? QString() : AText.mid(first, last - first + 1);
}

QString TextTrimLeft(const QString& AText)
{
    qsizetype first = 0;
    while (first < AText.size() && IsBlank(AText[first].unicode()))
        ++first;
    return first == 0 ? AText : AText.mid(first);
}

QString TextTrimRight(const QString& AText)
{
    // Measuring on a view means a new string is allocated only when something was really cut off.
    const QStringView trimmed = TextTrimRightView(AText);
    return trimmed.size() == AText.size() ? AText : trimmed.toString();
}

QStringView TextTrimRightView(QStringView AText)
{
    qsizetype length = AText.size();
    while (length > 0 && IsBlank(AText[length - 1].unicode()))
        --length;
    return AText.left(length);
}

QLatin1StringView TextTrimRightView(QLatin1StringView AText)
{
    qsizetype length = AText.size();
    while (length > 0 && IsBlank(AText[length - 1].unicode()))
        --length;
    return AText.left(length);
}

bool CharInString(QChar AChar, const QString& AText)
{
    return AText.contains(AChar);
}

QString RemoveWhitespace(const QString& AText)
{
    auto isWhite = [](QChar c) {
        const char16_t u = c.unicode();
        // Control characters such as tab and line feed have no separator category in Unicode, so
        // the Latin-1 range is tested by code. The NUL placeholder is not among these codes and
        // stays in the text.
        if (u <= 0xFF)
            return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0;
        const auto category = c.category();
        return category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
    };
    QString result;
    result.reserve(AText.size());
    for (QChar c : AText)
        if (!isWhite(c))
            result.append(c);
    return result;
}

// Judges a single UTF-16 unit, so a mark outside the basic plane, which arrives as two surrogates,
// gives false.
bool IsCombiningCharacter(QChar AChar)
{
    const auto category = AChar.category();
    return category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing
        || category == QChar::Mark_NonSpacing;
}

bool IsInsideSurrogatePair(QStringView AText, qsizetype AIndex)
{
    // The bounds are tested first because at() must not be called outside the text. Index 0 and
    // the index just past the end give false, and so does a low surrogate without its high half.
    return AIndex > 0 && AIndex < AText.size() && AText.at(AIndex).isLowSurrogate()
        && AText.at(AIndex - 1).isHighSurrogate();
}

bool IsRightToLeftCharacter(QChar AChar, bool ASpaceResult)
{
    const char16_t u = AChar.unicode();
    // Blanks have no direction of their own, so the caller decides what they count as.
    if (u == u'\t' || u == u' ')
        return ASpaceResult;
    return (u >= 0x0590 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F);
}

bool IsCP1252SpecialCharacter(QChar AChar)
{
    static constexpr char16_t specials[]
        = { 0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6, 0x02DC, 0x2013, 0x2014, 0x2018,
              0x2019, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122 };
    for (char16_t c : specials)
        if (c == AChar.unicode())
            return true;
    return false;
}

// Columns are counted in UTF-16 units from the start of AText, so pass a line from its beginning
// when AColumns is set. With width 4, "a", tab, "b", tab, "c" gets three spaces at each tab and
// ends up 9 units long.
QString ConvertTabs(const QString& AText, int ATabWidth, bool& AHasTabs, bool AColumns)
{
    AHasTabs = false;
    const qsizetype firstTab = AText.indexOf(u'\t');
    if (firstTab < 0)
        return AText;
    AHasTabs = true;
    const int width = qMax(ATabWidth, 0);
    QString result;
    result.reserve(AText.size() + 4 * width);
    result.append(QStringView(AText).left(firstTab));
    for (qsizetype i = firstTab; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c != u'\t') {
            result.append(c);
            continue;
        }
        // P - 1 is the 0-based position of the tab in the text built so far.
        const int spaces = !AColumns ? width : width == 0 ? 0 : width - int(result.size() % width);
        result.append(QString(spaces, u' '));
    }
    return result;
}

// Counts UTF-16 units, so a surrogate pair adds two; tabs, spaces and other control characters add
// nothing.
int VisibleCharacterCount(QStringView AText)
{
    int result = 0;
    for (const QChar c : AText)
        if (c.unicode() > u' ')
            ++result;
    return result;
}

// Must follow the same width rules as ConvertTabs, or lengths and converted text drift apart.
int ExpandedTabLength(QStringView AText, int ATabWidth, bool& AHasTabs, bool AColumns)
{
    // Jumps from tab to tab: the runs between them are counted, not walked.
    qsizetype tab = AText.indexOf(u'\t');
    AHasTabs = tab >= 0;
    if (tab < 0)
        return int(AText.size());
    const qsizetype width = qMax(ATabWidth, 0);
    qsizetype length = tab;
    for (;;) {
        // Here length is the column of the tab. With width 4, a tab at column 2 adds 2, and one
        // already on a stop at column 4 adds a full 4.
        length += !AColumns ? width : width == 0 ? 0 : width - length % width;
        const qsizetype next = AText.indexOf(u'\t', tab + 1);
        length += (next < 0 ? AText.size() : next) - tab - 1;
        if (next < 0)
            return int(length);
        tab = next;
    }
}

QString ColorToHex(TColor AColor)
{
    // Resolves the colour to plain channel values before they are read. Each channel is padded to
    // two digits, so 255, 128, 10 gives "#FF800A".
    const TColor rgb = ColorToRGB(AColor);
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(rgb), 2, 16, QChar('0'))
        .arg(GetGValue(rgb), 2, 16, QChar('0'))
        .arg(GetBValue(rgb), 2, 16, QChar('0'))
        .toUpper();
}

TColor MiddleColor(TColor AColor1, TColor AColor2)
{
    // Halves each channel with integer division, rounding down: 255 and 0 give 127.
    return RGBToColor((GetRValue(AColor1) + GetRValue(AColor2)) / 2, (GetGValue(AColor1) + GetGValue(AColor2)) / 2,
        (GetBValue(AColor1) + GetBValue(AColor2)) / 2);
}

int GetTextWidth(QPainter* ACanvas, const QString& AText)
{
    // Passing the device makes the metrics follow its resolution, so the width fits a printer as
    // well as the screen.
    const QFontMetricsF metrics(ACanvas->font(), ACanvas->device());
    return qRound(metrics.horizontalAdvance(AText));
}

int GetTextHeight(QPainter* ACanvas, const QString& AText)
{
    // The height comes from the font alone, so an empty text measures the same as a full one and
    // line breaks add nothing.
    Q_UNUSED(AText);
    const QFontMetricsF metrics(ACanvas->font(), ACanvas->device());
    return qRound(metrics.height());
}

void ResizeBitmap(QImage& ABitmap, int ANewWidth, int ANewHeight)
{
    if (ANewWidth <= 0 || ANewHeight <= 0) {
        ABitmap = QImage(qMax(ANewWidth, 0), qMax(ANewHeight, 0), ABitmap.format());
        return;
    }
    // Scaling may return another pixel format, so the result is converted back to the one the
    // bitmap had. The aspect ratio is not kept.
    ABitmap = ABitmap.scaled(ANewWidth, ANewHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .convertToFormat(ABitmap.format());
}

bool IsUTF8Buffer(const QByteArray& ABuffer, bool& AHasBOM)
{
    return IsUTF8Buffer(ABuffer.constData(), ABuffer.size(), AHasBOM);
}

bool IsUTF8Buffer(const char* AData, qsizetype ASize, bool& AHasBOM)
{
    AHasBOM = false;
    if (ASize <= 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
    // The mark alone settles the answer; the bytes after it are not examined.
    if (ASize >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        AHasBOM = true;
        return true;
    }
    bool foundSequence = false;
    qsizetype i = 0;
    while (i < ASize) {
        // Skip ASCII eight bytes at a time.
        if (i + 8 <= ASize) {
            // The copy through memcpy avoids an unaligned read. The mask tests the top bit of each
            // byte, so byte order does not matter; a word with a set bit falls through to the
            // single-byte path.
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        // The narrowed ranges reject overlong forms after E0 and F0, surrogates after ED and
        // values above U+10FFFF after F4. For example, E0 80 80 fails because its second byte is
        // below A0.
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else
            return false; // 80 to C1 or F5 to FF
        for (int k = 1; k < length; ++k) {
            // Bytes present before the cut have already been checked. C3 A9 E2 82 gives true
            // through its first sequence, while E2 82 alone gives false.
            if (i + k >= ASize)
                return foundSequence; // cut by the end of the buffer: neither valid nor invalid
            const unsigned char b = bytes[i + k];
            const unsigned char min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
            if (b < min || b > max)
                return false;
        }
        foundSequence = true;
        i += length;
    }
    return foundSequence;
}

QString SearchEngineToString(TInkorySearchEngine AEngine)
{
    switch (AEngine) {
    case seExtended:
        return QStringLiteral("Extended");
    case seRegularExpression:
        return QStringLiteral("RegularExpression");
    case seWildcard:
        return QStringLiteral("Wildcard");
    case seNormal:
        break;
    }
    return QStringLiteral("Normal");
}

TInkorySearchEngine StringToSearchEngine(const QString& AName)
{
    // Compares with the names SearchEngineToString produces, so the two directions cannot
    // disagree. The match is case-sensitive, and a new engine must be added to this list to be
    // found.
    for (TInkorySearchEngine engine : { seNormal, seExtended, seRegularExpression, seWildcard })
        if (SearchEngineToString(engine) == AName)
            return engine;
    return seNormal;
}

TModalResult InkoryMessageDialog(
    const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton)
{
    // Ties each requested button to its Qt button and to the result returned for it. The table
    // order is the order in which buttons are added.
    struct TButtonMap {
        TMsgDlgBtn Button;
        QMessageBox::StandardButton Standard;
        TModalResult Result;
    };
    static constexpr TButtonMap buttons[] = {
        { mbYes, QMessageBox::Yes, mrYes },
        { mbNo, QMessageBox::No, mrNo },
        { mbOK, QMessageBox::Ok, mrOk },
        { mbCancel, QMessageBox::Cancel, mrCancel },
        { mbAbort, QMessageBox::Abort, mrAbort },
        { mbRetry, QMessageBox::Retry, mrRetry },
        { mbIgnore, QMessageBox::Ignore, mrIgnore },
        { mbAll, QMessageBox::YesToAll, mrAll },
        { mbNoToAll, QMessageBox::NoToAll, mrNoToAll },
        { mbYesToAll, QMessageBox::YesToAll, mrYesToAll },
        { mbHelp, QMessageBox::Help, mrHelp },
        { mbClose, QMessageBox::Close, mrClose },
    };
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (ADialogType) {
    case mtWarning:
        icon = QMessageBox::Warning;
        break;
    case mtError:
        icon = QMessageBox::Critical;
        break;
    case mtInformation:
        icon = QMessageBox::Information;
        break;
    case mtConfirmation:
        icon = QMessageBox::Question;
        break;
    case mtCustom:
        break;
    }
    QMessageBox box(
        icon, QApplication::applicationDisplayName(), AMessage, QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, TModalResult>> added;
    for (const TButtonMap& map : buttons) {
        if (!AButtons.Contains(map.Button))
            continue;
        // mbAll and mbYesToAll share Qt's button; mbAll gets its own caption.
        QAbstractButton* button = map.Button == mbAll ? box.addButton(QMessageBox::tr("All"), QMessageBox::AcceptRole)
                                                      : box.addButton(map.Standard);
        // Keeps the pointer, since the "All" button has no standard code by which the click could
        // be recognised later.
        added.emplace_back(button, map.Result);
        if (map.Button == ADefaultButton)
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
    }
    // An empty button set still gets an OK button, so the user can close the box.
    if (added.empty())
        added.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
    box.exec();
    for (const auto& [button, result] : added)
        if (box.clickedButton() == button)
            return result;
    // Reached when the box closes without one of the added buttons being reported as clicked.
    return mrCancel;
}

namespace {
// Override cursors may be used only with a GUI application and on its thread; the null test comes
// first because qApp is null before the application exists and after it is gone.
bool CursorAvailable()
{
    return qApp && qobject_cast<QGuiApplication*>(qApp) && QThread::currentThread() == qApp->thread();
}

TCursor CurrentCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : crDefault;
}
} // namespace

TAutoCursor::TAutoCursor(TCursor ACursor)
{
    BeginCursor(ACursor);
}

TAutoCursor::~TAutoCursor()
{
    if (!CursorAvailable())
        return;
    // Undoes the BeginCursor calls that had no EndCursor, one Qt entry for each pair left.
    for (std::size_t i = 0; i < FCursorStack.size(); ++i)
        QGuiApplication::restoreOverrideCursor();
    FCursorStack.clear();
}

// Pushes one pair and one Qt override together, keeping the two stacks in step. As Qt's stack is
// shared by the whole application, nested guards must end in reverse order.
void TAutoCursor::BeginCursor(TCursor ACursor)
{
    if (!CursorAvailable())
        return;
    TCursorPair pair;
    pair.Initalize(CurrentCursor(), ACursor);
    FCursorStack.push_back(pair);
    QGuiApplication::setOverrideCursor(QCursor(pair.NewCursor));
}

void TAutoCursor::EndCursor()
{
    // An extra call does nothing, so it cannot pop an override set by someone else.
    if (FCursorStack.empty() || !CursorAvailable())
        return;
    QGuiApplication::restoreOverrideCursor();
    FCursorStack.pop_back();
}

IAutoCursor AutoCursor(TCursor ACursor)
{
    return std::make_shared<TAutoCursor>(ACursor);
}
