/*
 * Gives one interface to a line text that is either a view of Latin-1 bytes or a QString. Each
 * method asks the variant which one it holds: a QString is shared, moved or viewed as it is, and
 * Latin-1 bytes are widened only when UTF-16 is asked for. Lengths and comparisons work on either
 * form without converting.
 */
#include "inkory/core/util/InkoryLineText.h"

#include "inkory/core/util/InkoryTypes.h"

qsizetype TInkoryLineText::size() const
{
    const QLatin1StringView* compact = std::get_if<QLatin1StringView>(&FText);
    return compact ? compact->size() : std::get<QString>(FText).size();
}

QString TInkoryLineText::ToString() const
{
    const QLatin1StringView* compact = std::get_if<QLatin1StringView>(&FText);
    if (!compact)
        return std::get<QString>(FText);
    QString result(compact->size(), Qt::Uninitialized);
    InkoryWidenLatin1(compact->data(), compact->size(), reinterpret_cast<char16_t*>(result.data()));
    return result;
}

// Only a wide text is emptied; a compact one keeps its view and can be read again.
QString TInkoryLineText::TakeString()
{
    QString* wide = std::get_if<QString>(&FText);
    return wide ? std::move(*wide) : ToString();
}

QStringView TInkoryLineText::View(QString& AScratch) const
{
    const QLatin1StringView* compact = std::get_if<QLatin1StringView>(&FText);
    if (!compact)
        return std::get<QString>(FText);
    // resize keeps the room of a detached string, so a reused scratch does not allocate.
    AScratch.resize(compact->size());
    InkoryWidenLatin1(compact->data(), compact->size(), reinterpret_cast<char16_t*>(AScratch.data()));
    return AScratch;
}

bool TInkoryLineText::SameStorage(const TInkoryLineText& AOther) const
{
    if (IsCompact() != AOther.IsCompact())
        return false;
    // The length is compared too, since two texts can start at the same address and end apart.
    if (IsCompact())
        return CompactText().data() == AOther.CompactText().data() && size() == AOther.size();
    const QString& text = std::get<QString>(FText);
    const QString& other = std::get<QString>(AOther.FText);
    return text.constData() == other.constData() && text.size() == other.size();
}

// Compares characters, not forms: a compact and a wide text with the same characters are equal,
// and the mixed cases need no temporary string.
bool operator==(const TInkoryLineText& ALeft, const TInkoryLineText& ARight)
{
    const QLatin1StringView* left = std::get_if<QLatin1StringView>(&ALeft.FText);
    const QLatin1StringView* right = std::get_if<QLatin1StringView>(&ARight.FText);
    if (left && right)
        return *left == *right;
    if (left)
        return *left == QStringView(std::get<QString>(ARight.FText));
    if (right)
        return *right == QStringView(std::get<QString>(ALeft.FText));
    return std::get<QString>(ALeft.FText) == std::get<QString>(ARight.FText);
}
