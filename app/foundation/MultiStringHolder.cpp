/*
 * Keeps named texts as lines and puts off work behind const getters: a text source runs when the
 * lines are first wanted, and the joined text is built from the lines on demand and then kept.
 * Replacing the lines or the source drops what was derived from the old ones. The collection owns
 * its items through unique_ptr, so an item's address stays valid while others are added or
 * inserted.
 */
#include "app/foundation/MultiStringHolder.h"

TMyMultiStringHolderCollectionItem::TMyMultiStringHolderCollectionItem(TMyMultiStringHolderCollection* ACollection)
    : FCollection(ACollection)
{
}

void TMyMultiStringHolderCollectionItem::SetName(const QString& AValue)
{
    const QString name = AValue.trimmed();
    // Blank names skip the check, so several unnamed items can stand side by side.
    if (!name.isEmpty() && FCollection && FCollection->Find(name))
        throw EKJMultiStringHolderException(QStringLiteral("String list does not allow duplicates"));
    FName = name;
}

QString TMyMultiStringHolderCollectionItem::DisplayName() const
{
    return FName.isEmpty() ? QStringLiteral("(unnamed)") : FName;
}

const QStringList& TMyMultiStringHolderCollectionItem::Strings() const
{
    if (FTextSource) {
        const QString text = FTextSource();
        // Cleared only after the call: a source runs once, but one that throws stays set for the
        // next attempt.
        FTextSource = nullptr;
        // Splitting an empty text would give one empty line instead of none.
        FStrings = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        // "a\r\nb" splits into "a\r" and "b"; the loop leaves "a" and "b".
        for (QString& line : FStrings)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
    }
    return FStrings;
}

void TMyMultiStringHolderCollectionItem::SetStrings(const QStringList& AValue)
{
    // A source still pending would overwrite the new lines at the next Strings().
    FTextSource = nullptr;
    FStrings = AValue;
    FText.reset();
}

const QString& TMyMultiStringHolderCollectionItem::Text() const
{
    if (!FText)
        FText = Strings().join(QLatin1Char('\n'));
    return *FText;
}

void TMyMultiStringHolderCollectionItem::SetTextSource(std::function<QString()> ASource)
{
    FStrings.clear();
    FText.reset();
    FTextSource = std::move(ASource);
}

void TMyMultiStringHolderCollectionItem::Assign(const TMyMultiStringHolderCollectionItem& ASource)
{
    if (&ASource == this)
        return;
    // Within one collection the source itself already holds a non-blank name, so this raises
    // before the lines are touched.
    SetName(ASource.Name());
    SetStrings(ASource.Strings());
}

TMyMultiStringHolderCollectionItem* TMyMultiStringHolderCollection::GetItem(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FItems[size_t(AIndex)].get();
}

TMyMultiStringHolderCollectionItem* TMyMultiStringHolderCollection::Add()
{
    FItems.push_back(std::make_unique<TMyMultiStringHolderCollectionItem>(this));
    return FItems.back().get();
}

TMyMultiStringHolderCollectionItem* TMyMultiStringHolderCollection::Insert(int AIndex)
{
    // AIndex may equal Count(), which appends.
    if (AIndex < 0 || AIndex > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    auto item = std::make_unique<TMyMultiStringHolderCollectionItem>(this);
    TMyMultiStringHolderCollectionItem* result = item.get();
    FItems.insert(FItems.begin() + AIndex, std::move(item));
    return result;
}

TMyMultiStringHolderCollectionItem* TMyMultiStringHolderCollection::Find(const QString& AName) const
{
    for (const auto& item : FItems)
        if (item->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

TMyMultiStringHolder::TMyMultiStringHolder(QObject* AOwner)
    : QObject(AOwner)
{
}

TMyMultiStringHolderCollectionItem* TMyMultiStringHolder::GetItemByName(const QString& AName) const
{
    return FMultipleStrings.Find(AName);
}

const QStringList* TMyMultiStringHolder::GetStringsByName(const QString& AName) const
{
    const TMyMultiStringHolderCollectionItem* item = GetItemByName(AName);
    // The pointer leads into the item and is valid only as long as the item lives.
    return item ? &item->Strings() : nullptr;
}

QString TMyMultiStringHolder::GetStringByName(const QString& AName) const
{
    const TMyMultiStringHolderCollectionItem* item = GetItemByName(AName);
    return item ? item->Text() : QString();
}
