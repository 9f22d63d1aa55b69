#pragma once

#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <vector>

class QImage;
class QPainter;

// The NUL placeholder: the text buffer holds a NUL of a loaded file as this character;
// trimming never removes it.
constexpr char16_t InkoryNulPlaceholder = 26;

// Positions
void InitTextPosition(TInkoryTextPosition& APosition);
inline TInkoryTextPosition MakeTextPosition(int AChar, int ALine)
{
    return { AChar, ALine };
}
inline TInkoryViewPosition MakeViewPosition(int AColumn, int ARow)
{
    return { AColumn, ARow };
}
inline bool IsSameTextPosition(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A == B;
}

// Case conversion: the string routines change only the ASCII letters A-Z and a-z.
QString ToggleCase(const QString& AText);
QString TitleCase(const QString& AText);
inline QChar CaseNone(QChar AChar)
{
    return AChar;
}
inline QString StringCaseNone(const QString& AText)
{
    return AText;
}
// Case folding of case-insensitive highlighter ranges: a-z and a few Turkish letters.
QChar CaseUpper(QChar AChar);

// Trimming: a character is blank when its code is at most U+0020, except the NUL
// placeholder, which stops trimming.
QString TextTrim(const QString& AText);
QString TextTrimLeft(const QString& AText);
QString TextTrimRight(const QString& AText);
// The same as views of the text, without a copy.
QStringView TextTrimRightView(QStringView AText);
QLatin1StringView TextTrimRightView(QLatin1StringView AText);

// Characters and strings
bool CharInString(QChar AChar, const QString& AText);
QString RemoveWhitespace(const QString& AText);
bool IsCombiningCharacter(QChar AChar);
// Whether AText[AIndex] (from 0) is the second half of a surrogate pair: a position
// there would split one character in two.
bool IsInsideSurrogatePair(QStringView AText, qsizetype AIndex);
bool IsRightToLeftCharacter(QChar AChar, bool ASpaceResult);
bool IsCP1252SpecialCharacter(QChar AChar);
// Replaces every tab by spaces: tab width spaces, or with AColumns up to the next
// multiple of the tab width. A tab width below 1 removes the tabs.
QString ConvertTabs(const QString& AText, int ATabWidth, bool& AHasTabs, bool AColumns);
// The characters above the space: what the control's character count counts.
int VisibleCharacterCount(QStringView AText);
// The length ConvertTabs gives, without building the text.
int ExpandedTabLength(QStringView AText, int ATabWidth, bool& AHasTabs, bool AColumns);

// Colours and drawing
QString ColorToHex(TColor AColor); // "#RRGGBB"
TColor MiddleColor(TColor AColor1, TColor AColor2);
int GetTextWidth(QPainter* ACanvas, const QString& AText); // pixels, current font
int GetTextHeight(QPainter* ACanvas, const QString& AText);
void ResizeBitmap(QImage& ABitmap, int ANewWidth, int ANewHeight);

// True when the bytes are UTF-8: a mark EF BB BF at the start (AHasBOM set), or at least
// one well-formed multi-byte sequence and no malformed one. A sequence cut by the end
// of the buffer is not counted either way (the buffer is usually the first block of a
// larger file); bytes below 0x80 only give False.
bool IsUTF8Buffer(const QByteArray& ABuffer, bool& AHasBOM);
bool IsUTF8Buffer(const char* AData, qsizetype ASize, bool& AHasBOM);

// Search engines by their stored names ("Normal", "Extended", "RegularExpression",
// "Wildcard"); an unknown name gives seNormal.
QString SearchEngineToString(TInkorySearchEngine AEngine);
TInkorySearchEngine StringToSearchEngine(const QString& AName);

// Frees the owned objects from the last to the first and empties the list.
template <typename T> void ClearList(std::vector<std::unique_ptr<T>>& AList)
{
    while (!AList.empty())
        AList.pop_back();
}
template <typename T> void FreeList(std::unique_ptr<std::vector<std::unique_ptr<T>>>& AList)
{
    if (AList) {
        ClearList(*AList);
        AList.reset();
    }
}

// True when the list holds an item whose Keyword and Description, trimmed at both
// ends, equal those of AItem trimmed likewise. Works on any list of completion items
// (values or pointers) that have Keyword and Description members.
template <typename TList, typename TItem> bool ContainsCompletionProposalItem(const TList& AList, const TItem& AItem)
{
    const QString keyword = TextTrim(AItem.Keyword);
    const QString description = TextTrim(AItem.Description);
    for (const auto& entry : AList) {
        const auto& item = [&entry]() -> const auto&
        {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>>)
                return *entry;
            else
                return entry;
        }
        ();
        if (TextTrim(item.Keyword) == keyword && TextTrim(item.Description) == description)
            return true;
    }
    return false;
}

// Hourglass and other busy cursors. Qt's override cursor is the "screen cursor"; the
// class does nothing without a GUI application or off its thread.
using TCursor = Qt::CursorShape;
constexpr TCursor crDefault = Qt::ArrowCursor;
constexpr TCursor crHourGlass = Qt::WaitCursor;

struct TCursorPair {
    TCursor NewCursor = crDefault;
    TCursor OriginalCursor = crDefault;
    void Initalize(TCursor AOriginalCursor, TCursor ANewCursor)
    {
        OriginalCursor = AOriginalCursor;
        NewCursor = ANewCursor;
    }
};

class TAutoCursor {
public:
    explicit TAutoCursor(TCursor ACursor);
    ~TAutoCursor(); // restores the cursor from before the first BeginCursor
    void BeginCursor(TCursor ACursor);
    void EndCursor();

private:
    Q_DISABLE_COPY(TAutoCursor)
    std::vector<TCursorPair> FCursorStack;
};

// Shared ownership stands in for the reference-counted interface: the cursor from
// before comes back when the last reference goes.
using IAutoCursor = std::shared_ptr<TAutoCursor>;
IAutoCursor AutoCursor(TCursor ACursor = crHourGlass);
