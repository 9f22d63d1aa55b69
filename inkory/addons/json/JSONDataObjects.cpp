/*
 * Holds a JSON document as a tree of value slots, each unset or holding a string, a bool, an array
 * or an object, and lets callers read and change it by index, name or path. Containers own their
 * slots and a slot owns its container, so freeing the root frees the tree. A helper carries a
 * value between them: one of its own, a pointer to a slot, or a name still missing from an object,
 * which is added when something is written or entered through it. Objects find names through a
 * sorted index that is brought up to date at the next lookup.
 */
#include "inkory/addons/json/JSONDataObjects.h"

#include "inkory/addons/json/JSONWriter.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseListIndex(int AIndex)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

// Capacity steps shared by both containers: 4 while small, 16 in the middle, then a quarter.
int GrowCapacity(int ACapacity)
{
    // Growing from empty, the steps are 4, 8, 12, 28, 44, 60, 76 and 95.
    if (ACapacity > 64)
        return ACapacity + ACapacity / 4;
    if (ACapacity > 8)
        return ACapacity + 16;
    return ACapacity + 4;
}

bool IsBlank(const QString& AText)
{
    // Empty text counts as blank, and so do control characters.
    return std::all_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

// Sorted-index order: shorter names first, equal lengths by UTF-16 code units.
int CompareNames(const QString& A, const QString& B)
{
    // Names of different lengths are told apart without reading their characters. The order is not
    // alphabetical: "b" comes before "aa".
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    return QString::compare(A, B, Qt::CaseSensitive);
}

// Copies by the source's actual class. A null source gives null, so a slot without a container is
// copied without one.
std::unique_ptr<TJSONBaseObject> CloneContainer(const TJSONBaseObject* ASource)
{
    if (const auto* array = dynamic_cast<const TJSONArray*>(ASource)) {
        auto copy = std::make_unique<TJSONArray>();
        copy->Assign(array);
        return copy;
    }
    if (const auto* object = dynamic_cast<const TJSONObject*>(ASource)) {
        auto copy = std::make_unique<TJSONObject>();
        copy->Assign(object);
        return copy;
    }
    return nullptr;
}

} // namespace

// The place is added to the text only for a line number above 0, as in "Bad value (3, 7)"; the
// fields keep what was passed in either case.
EJSONParserException::EJSONParserException(const QString& AMessage, int ALineNum, int AColumn, int APosition)
    : EJSONException(ALineNum > 0 ? QStringLiteral("%1 (%2, %3)").arg(AMessage).arg(ALineNum).arg(AColumn) : AMessage)
    , FColumn(AColumn)
    , FLineNum(ALineNum)
    , FPosition(APosition)
{
}

const char* JSONDataTypeName(TJSONDataType AType)
{
    // The type is the index, so these must stay in the order of the enumerators.
    static const char* const Names[] = { "null", "String", "Bool", "Array", "Object" };
    return Names[AType];
}

// --- TJSONDataValue ---------------------------------------------------------------

TJSONDataValue::~TJSONDataValue() = default;

// Frees the whole tree under the slot, so pointers and helpers into that tree must not be used
// afterwards.
void TJSONDataValue::Clear()
{
    FContainer.reset();
    FString.clear();
    FBool = false;
    FDataType = jdtNone;
}

void TJSONDataValue::RaiseCast(TJSONDataType ATo) const
{
    throw EJSONCastException(
        QStringLiteral("Cannot cast %1 into %2")
            .arg(QLatin1String(JSONDataTypeName(FDataType)), QLatin1String(JSONDataTypeName(ATo))));
}

// An unset slot reads as empty text, while an array or object raises.
QString TJSONDataValue::ValueString() const
{
    switch (FDataType) {
    case jdtNone:
        return QString();
    case jdtString:
        return FString;
    case jdtBool:
        return FBool ? QStringLiteral("true") : QStringLiteral("false");
    default:
        RaiseCast(jdtString);
    }
}

bool TJSONDataValue::ValueBoolean() const
{
    switch (FDataType) {
    case jdtNone:
        return false;
    case jdtString:
        // Only this exact text is true; "True" and "1" read as false.
        return FString == QLatin1String("true");
    case jdtBool:
        return FBool;
    default:
        RaiseCast(jdtBool);
    }
}

// Null means either an unset slot or one whose array was set from a null pointer; Path tells the
// two from a real array before it goes on.
TJSONArray* TJSONDataValue::ValueArray() const
{
    if (FDataType == jdtArray)
        return static_cast<TJSONArray*>(FContainer.get());
    if (FDataType == jdtNone)
        return nullptr;
    RaiseCast(jdtArray);
}

TJSONObject* TJSONDataValue::ValueObject() const
{
    if (FDataType == jdtObject)
        return static_cast<TJSONObject*>(FContainer.get());
    if (FDataType == jdtNone)
        return nullptr;
    RaiseCast(jdtObject);
}

void TJSONDataValue::SetValueString(const QString& AValue)
{
    if (FDataType == jdtString && FString == AValue)
        return;
    Clear();
    FString = AValue;
    FDataType = jdtString;
}

void TJSONDataValue::SetValueBoolean(bool AValue)
{
    if (FDataType == jdtBool && FBool == AValue)
        return;
    Clear();
    FBool = AValue;
    FDataType = jdtBool;
}

void TJSONDataValue::SetValueArray(TJSONArray* AValue)
{
    // Setting the array the slot already holds must change nothing: Clear would free it and leave
    // the slot with a dangling pointer. Any other AValue belongs to the slot from here on.
    if (FDataType == jdtArray && FContainer.get() == AValue)
        return;
    std::unique_ptr<TJSONBaseObject> value(AValue);
    Clear();
    FContainer = std::move(value);
    FDataType = jdtArray;
}

void TJSONDataValue::SetValueObject(TJSONObject* AValue)
{
    if (FDataType == jdtObject && FContainer.get() == AValue && AValue)
        return;
    std::unique_ptr<TJSONBaseObject> value(AValue);
    Clear();
    FContainer = std::move(value);
    FDataType = jdtObject;
}

void TJSONDataValue::Assign(const TJSONDataValue& ASource)
{
    if (&ASource == this)
        return;
    // The copy is made before this slot is cleared: the source may live inside it.
    std::unique_ptr<TJSONBaseObject> container = CloneContainer(ASource.FContainer.get());
    // These are read before Clear too, which may free ASource along with the old tree. After it
    // only the local copies may be used.
    const QString text = ASource.FString;
    const bool flag = ASource.FBool;
    const TJSONDataType type = ASource.FDataType;
    Clear();
    FDataType = type;
    FString = text;
    FBool = flag;
    FContainer = std::move(container);
}

// --- TJSONDataValueHelper ---------------------------------------------------------

TJSONDataValueHelper::TJSONDataValueHelper(const QString& AValue)
{
    FData.Value = AValue;
    FData.DataType = jdtString;
}

// Without this overload a string literal would become a bool: a pointer converts to bool by a
// standard conversion, which wins over the one to QString.
TJSONDataValueHelper::TJSONDataValueHelper(const char* AValue)
    : TJSONDataValueHelper(QString::fromUtf8(AValue))
{
}

TJSONDataValueHelper::TJSONDataValueHelper(bool AValue)
{
    FData.BoolValue = AValue;
    FData.DataType = jdtBool;
}

TJSONDataValueHelper::TJSONDataValueHelper(TJSONArray* AValue)
{
    FData.ObjectValue = AValue;
    FData.DataType = jdtArray;
}

TJSONDataValueHelper::TJSONDataValueHelper(TJSONObject* AValue)
{
    FData.ObjectValue = AValue;
    FData.DataType = jdtObject;
}

// The helper keeps the bare pointer, so it is good only while the container keeps that slot.
// Adding other members does not harm it, because slots are allocated one by one and do not move.
TJSONDataValueHelper TJSONDataValueHelper::ForSlot(PJSONDataValue ASlot)
{
    TJSONDataValueHelper result;
    result.FData.Intern = ASlot;
    return result;
}

// Adds nothing to AResolver yet; ResolveName does that when the member is needed, so AResolver
// must still exist then.
TJSONDataValueHelper TJSONDataValueHelper::ForName(TJSONObject* AResolver, const QString& AName)
{
    TJSONDataValueHelper result;
    result.FData.NameResolver = AResolver;
    result.FData.Name = AName;
    return result;
}

TJSONDataType TJSONDataValueHelper::DataType() const
{
    return FData.Intern ? FData.Intern->DataType() : FData.DataType;
}

void TJSONDataValueHelper::ResolveName()
{
    if (FData.Intern || !FData.NameResolver)
        return;
    // The name is looked up again, so a member added since the helper was made is found rather
    // than added twice.
    FData.Intern = FData.NameResolver->RequireItem(FData.Name);
    FData.NameResolver = nullptr;
    FData.Name.clear();
}

// Leaves a pending name unresolved, so that reading text adds no member. A container the helper
// carries itself gives empty text, while one in a slot raises.
QString TJSONDataValueHelper::ToString() const
{
    if (FData.Intern)
        return FData.Intern->ValueString();
    if (FData.DataType == jdtString)
        return FData.Value;
    if (FData.DataType == jdtBool)
        return FData.BoolValue ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

bool TJSONDataValueHelper::ToBoolean() const
{
    if (FData.Intern)
        return FData.Intern->ValueBoolean();
    if (FData.DataType == jdtString)
        return FData.Value == QLatin1String("true");
    return FData.DataType == jdtBool && FData.BoolValue;
}

// Asking for an array makes one where there is none: a pending name is added to its object and an
// unset slot receives an empty array. A slot that holds another type raises.
TJSONArray* TJSONDataValueHelper::ToArray()
{
    ResolveName();
    if (FData.Intern) {
        if (FData.Intern->DataType() == jdtNone)
            FData.Intern->SetValueArray(new TJSONArray);
        return FData.Intern->ValueArray();
    }
    return FData.DataType == jdtArray ? static_cast<TJSONArray*>(FData.ObjectValue) : nullptr;
}

TJSONObject* TJSONDataValueHelper::ToObject()
{
    ResolveName();
    if (FData.Intern) {
        if (FData.Intern->DataType() == jdtNone)
            FData.Intern->SetValueObject(new TJSONObject);
        return FData.Intern->ValueObject();
    }
    return FData.DataType == jdtObject ? static_cast<TJSONObject*>(FData.ObjectValue) : nullptr;
}

// Because ToObject makes missing objects, reading helper["a"]["b"] leaves an object at a, while b
// itself stays a pending name.
TJSONDataValueHelper TJSONDataValueHelper::operator[](const QString& AName)
{
    TJSONObject* object = ToObject();
    return object ? object->Values(AName) : TJSONDataValueHelper();
}

QString TJSONDataValueHelper::ToStr(const QString& ADefault) const
{
    // Text that is not blank comes back whole, with the blanks around it.
    const QString text = ToString();
    return IsBlank(text) ? ADefault : text;
}

// Reads spaces, one sign, then $, x or 0x for hexadecimal, then digits to the very end of the
// text. "-$10" gives -16, while "12 " gives ADefault because of the space after the digits.
int TJSONDataValueHelper::ToInt(int ADefault) const
{
    const QString text = ToString();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
        && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign and a prefix without digits all end here.
    if (i >= n)
        return ADefault;
    qint64 value = 0;
    for (; i < n; ++i) {
        const ushort c = text[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return ADefault;
        value = value * base + digit;
        // Tested after each digit, so value is at most 0xFFFFFFFF before it is multiplied by 16
        // and cannot overflow 64 bits.
        if (value > 0xFFFFFFFFLL)
            return ADefault;
    }
    // Hexadecimal texts cover the whole 32-bit range (as $FFFFFFFF = -1); decimal ones
    // must fit a signed integer.
    if (base == 10 && value > (negative ? 0x80000000LL : 0x7FFFFFFFLL))
        return ADefault;
    const auto bits = std::int32_t(std::uint32_t(value));
    return negative ? -bits : bits;
}

std::int32_t TJSONDataValueHelper::ToColor() const
{
    const QString text = ToString();
    // Blank text means the default colour, but other text that names no colour raises instead of
    // falling back to it.
    if (IsBlank(text))
        return clDefault;
    TColor color = clDefault;
    if (!TryStringToColor(text, color))
        throw EConvertError(QStringLiteral("'%1' is not a valid color value").arg(text));
    return color;
}

TInkoryCharSet TJSONDataValueHelper::ToSet() const
{
    TInkoryCharSet result;
    for (QChar c : ToString())
        result.Include(char16_t(c.unicode() & 0xFF));
    return result;
}

// A slot's value is copied deep, but an array or object the helper carries itself is handed over,
// and ATarget owns it from then on. Such a helper must not be assigned to a second slot, or both
// would free the same container.
void TJSONDataValueHelper::AssignTo(TJSONDataValue& ATarget)
{
    // A name still pending is added to its own object here, unset, even though it is only the
    // source.
    ResolveName();
    if (FData.Intern) {
        ATarget.Assign(*FData.Intern);
        return;
    }
    switch (FData.DataType) {
    case jdtNone:
        ATarget.Clear();
        break;
    case jdtString:
        ATarget.SetValueString(FData.Value);
        break;
    case jdtBool:
        ATarget.SetValueBoolean(FData.BoolValue);
        break;
    case jdtArray:
        ATarget.SetValueArray(static_cast<TJSONArray*>(FData.ObjectValue));
        break;
    case jdtObject:
        ATarget.SetValueObject(static_cast<TJSONObject*>(FData.ObjectValue));
        break;
    }
}

// --- TJSONArray -------------------------------------------------------------------

TJSONArray::~TJSONArray() = default;

PJSONDataValue TJSONArray::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndex(AIndex);
    return FItems[size_t(AIndex)].get();
}

void TJSONArray::SetCapacity(int AValue)
{
    if (AValue < 0)
        RaiseListIndex(AValue);
    // A capacity below the count drops the elements past it: of five, a capacity of 3 keeps the
    // first three.
    if (AValue < Count())
        FItems.resize(size_t(AValue));
    // This is the capacity asked for, which the vector's own may exceed; InsertSlot grows by this
    // one.
    FCapacity = AValue;
    FItems.reserve(size_t(AValue));
}

void TJSONArray::SetCount(int AValue)
{
    if (AValue < 0)
        RaiseListIndex(AValue);
    const int old = Count();
    // When the list shrinks, this has already cut it and the loop below does not run.
    SetCapacity(AValue);
    for (int i = old; i < AValue; ++i) {
        FItems.push_back(std::make_unique<TJSONDataValue>());
        FItems.back()->SetNull();
    }
}

void TJSONArray::SetValues(int AIndex, TJSONDataValueHelper AValue)
{
    AValue.AssignTo(*Items(AIndex));
}

// AIndex may equal Count, which appends. The slot returned is new and unset, and the caller fills
// it.
PJSONDataValue TJSONArray::InsertSlot(int AIndex)
{
    if (AIndex < 0 || AIndex > Count())
        RaiseListIndex(AIndex);
    if (Count() == FCapacity)
        SetCapacity(GrowCapacity(FCapacity));
    auto it = FItems.insert(FItems.begin() + AIndex, std::make_unique<TJSONDataValue>());
    return it->get();
}

void TJSONArray::Add(const QString& AValue)
{
    Insert(Count(), AValue);
}
void TJSONArray::Add(bool AValue)
{
    Insert(Count(), AValue);
}
void TJSONArray::Add(TJSONArray* AValue)
{
    Insert(Count(), AValue);
}
void TJSONArray::Add(TJSONObject* AValue)
{
    Insert(Count(), AValue);
}
TJSONArray* TJSONArray::AddArray()
{
    return InsertArray(Count());
}
TJSONObject* TJSONArray::AddObject()
{
    return InsertObject(Count());
}

void TJSONArray::Insert(int AIndex, const QString& AValue)
{
    InsertSlot(AIndex)->SetValueString(AValue);
}
void TJSONArray::Insert(int AIndex, bool AValue)
{
    InsertSlot(AIndex)->SetValueBoolean(AValue);
}

void TJSONArray::Insert(int AIndex, TJSONArray* AValue)
{
    // Owned at once, so that AValue is freed when InsertSlot raises on a bad index. The slot is
    // made before release runs, since C++17 evaluates the object of a call before its arguments.
    std::unique_ptr<TJSONArray> value(AValue);
    InsertSlot(AIndex)->SetValueArray(value.release());
}

void TJSONArray::Insert(int AIndex, TJSONObject* AValue)
{
    std::unique_ptr<TJSONObject> value(AValue);
    InsertSlot(AIndex)->SetValueObject(value.release());
}

TJSONArray* TJSONArray::InsertArray(int AIndex)
{
    auto value = std::make_unique<TJSONArray>();
    // Taken before release empties value. The new slot owns the array, and the caller only borrows
    // it.
    TJSONArray* result = value.get();
    InsertSlot(AIndex)->SetValueArray(value.release());
    return result;
}

TJSONObject* TJSONArray::InsertObject(int AIndex)
{
    auto value = std::make_unique<TJSONObject>();
    TJSONObject* result = value.get();
    InsertSlot(AIndex)->SetValueObject(value.release());
    return result;
}

void TJSONArray::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndex(AIndex);
    FItems.erase(FItems.begin() + AIndex);
}

void TJSONArray::Clear()
{
    // FCapacity stays, just as the vector keeps its storage when cleared.
    FItems.clear();
}

void TJSONArray::Assign(const TJSONArray* ASource)
{
    // Runs before anything is read from ASource, which must therefore be neither this array nor
    // lie inside it. CloneContainer meets that by assigning to a new array.
    Clear();
    if (!ASource) {
        FItems.shrink_to_fit();
        FCapacity = 0;
        return;
    }
    if (FCapacity < ASource->Count())
        SetCapacity(ASource->Count());
    for (const auto& item : ASource->FItems) {
        FItems.push_back(std::make_unique<TJSONDataValue>());
        FItems.back()->Assign(*item);
    }
}

void TJSONArray::EmitJSON(TJSONWriter& AWriter) const
{
    AWriter.OpenArray();
    for (size_t i = 0; i < FItems.size(); ++i) {
        AWriter.ElementStart(i == 0);
        AWriter.Value(*FItems[i]);
    }
    AWriter.CloseArray(FItems.empty());
}

// --- TJSONObject ------------------------------------------------------------------

TJSONObject::~TJSONObject() = default;

PJSONDataValue TJSONObject::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndex(AIndex);
    return FItems[size_t(AIndex)].get();
}

const QString& TJSONObject::Names(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndex(AIndex);
    return FNames[size_t(AIndex)];
}

void TJSONObject::SetCapacity(int AValue)
{
    if (AValue < 0)
        RaiseListIndex(AValue);
    // Goes through Delete rather than cutting the vectors, so that the sorted index loses the same
    // members.
    while (Count() > AValue)
        Delete(Count() - 1);
    FCapacity = AValue;
    FItems.reserve(size_t(AValue));
    FNames.reserve(size_t(AValue));
}

// Searches FSortedNames, which holds positions in FNames in the order of CompareNames, by halving.
// When nothing matches, the answer is the place where AName belongs: with a, c and bb sorted,
// looking for b tries c, then a, and gives 1.
int TJSONObject::FindSorted(const QString& AName, bool& AFound) const
{
    int lo = 0;
    int hi = int(FSortedNames.size()) - 1;
    AFound = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareNames(FNames[size_t(FSortedNames[size_t(mid)])], AName);
        if (c < 0)
            lo = mid + 1;
        else if (c > 0)
            hi = mid - 1;
        else {
            AFound = true;
            return mid;
        }
    }
    return lo;
}

// FFirstUnsortedNameIndex is the position of the first member the sorted index lacks, or -1 when
// it holds them all. A single new member is inserted in its place; more than one leads to a full
// sort, so filling an object without lookups in between costs one sort only.
void TJSONObject::UpdateSortedNames() const
{
    if (FFirstUnsortedNameIndex == -1)
        return;
    // Holds, for example, with five members of which the first four are in the index and the mark
    // is 4.
    if (FFirstUnsortedNameIndex == Count() - 1 && int(FSortedNames.size()) == FFirstUnsortedNameIndex) {
        bool found = false;
        const int at = FindSorted(FNames[size_t(FFirstUnsortedNameIndex)], found);
        FSortedNames.insert(FSortedNames.begin() + at, FFirstUnsortedNameIndex);
    } else {
        FSortedNames.resize(FItems.size());
        for (size_t i = 0; i < FSortedNames.size(); ++i)
            FSortedNames[i] = int(i);
        // Only the positions are sorted and the members stay where they are. Equal names keep the
        // order they were added in.
        std::stable_sort(FSortedNames.begin(), FSortedNames.end(),
            [this](int a, int b) { return CompareNames(FNames[size_t(a)], FNames[size_t(b)]) < 0; });
    }
    FFirstUnsortedNameIndex = -1;
}

// May rebuild the index although it is const, so even two lookups must not run on one object at
// the same time from different threads.
int TJSONObject::IndexOf(const QString& AName) const
{
    UpdateSortedNames();
    bool found = false;
    const int at = FindSorted(AName, found);
    return found ? FSortedNames[size_t(at)] : -1;
}

// Goes through the names in order and leaves the sorted index alone, so it costs no update after a
// member was added. Of equal names it finds the first.
int TJSONObject::ScanIndexOf(const QString& AName) const
{
    for (size_t i = 0; i < FNames.size(); ++i)
        if (FNames[i] == AName)
            return int(i);
    return -1;
}

// Does not check whether AName is there already; callers such as RequireItem look first.
PJSONDataValue TJSONObject::AddItem(const QString& AName)
{
    if (Count() == FCapacity)
        SetCapacity(GrowCapacity(FCapacity));
    FNames.push_back(AName);
    FItems.push_back(std::make_unique<TJSONDataValue>());
    // Members are added at the end, so the first one since the last update marks all that follow
    // it as well.
    if (FFirstUnsortedNameIndex == -1)
        FFirstUnsortedNameIndex = Count() - 1;
    return FItems.back().get();
}

PJSONDataValue TJSONObject::RequireItem(const QString& AName)
{
    const int index = IndexOf(AName);
    return index >= 0 ? FItems[size_t(index)].get() : AddItem(AName);
}

// Reading a missing name gives empty text and adds nothing.
QString TJSONObject::ValueString(const QString& AName) const
{
    const int index = IndexOf(AName);
    return index >= 0 ? FItems[size_t(index)]->ValueString() : QString();
}

bool TJSONObject::ValueBoolean(const QString& AName) const
{
    const int index = IndexOf(AName);
    return index >= 0 && FItems[size_t(index)]->ValueBoolean();
}

// Unlike the string and boolean reads, this adds an empty array under a missing name. A member
// that is there but unset gives null, and one of another type raises.
TJSONArray* TJSONObject::ValueArray(const QString& AName)
{
    const int index = IndexOf(AName);
    if (index >= 0)
        return FItems[size_t(index)]->ValueArray();
    auto array = std::make_unique<TJSONArray>();
    TJSONArray* result = array.get();
    AddItem(AName)->SetValueArray(array.release());
    return result;
}

void TJSONObject::SetValueString(const QString& AName, const QString& AValue)
{
    RequireItem(AName)->SetValueString(AValue);
}

void TJSONObject::SetValueBoolean(const QString& AName, bool AValue)
{
    RequireItem(AName)->SetValueBoolean(AValue);
}

void TJSONObject::SetValueArray(const QString& AName, TJSONArray* AValue)
{
    // Frees AValue if adding the member raises, since release runs only after RequireItem.
    std::unique_ptr<TJSONArray> value(AValue);
    RequireItem(AName)->SetValueArray(value.release());
}

TJSONDataValueHelper TJSONObject::Values(const QString& AName)
{
    const int index = IndexOf(AName);
    return index >= 0 ? TJSONDataValueHelper::ForSlot(FItems[size_t(index)].get())
                      : TJSONDataValueHelper::ForName(this, AName);
}

void TJSONObject::SetValues(const QString& AName, TJSONDataValueHelper AValue)
{
    // When both names are new, the source's member is thus added first and stands before AName's.
    AValue.ResolveName();
    AValue.AssignTo(*RequireItem(AName));
}

// Walks names parted by dots, with indexes in brackets, as in "a.b[2].c". Names missing on the way
// are added and unset slots become objects or arrays, and they stay even when a later part raises.
// A missing last name is left pending in the helper, and array elements must exist already.
TJSONDataValueHelper TJSONObject::Path(const QString& APath)
{
    if (APath.isEmpty())
        return TJSONDataValueHelper(this);
    auto invalid = [&APath](qsizetype AEnd) {
        return EJSONPathException(QStringLiteral("Invalid JSON path \"%1\"").arg(APath.left(AEnd)));
    };
    auto nullValue = [&APath](qsizetype AEnd) {
        return EJSONPathException(QStringLiteral("JSON path contains null value (\"%1\")").arg(APath.left(AEnd)));
    };
    // A member or element that must hold an object to walk on; an unset one receives one.
    auto enter = [&](PJSONDataValue ASlot, qsizetype AEnd) {
        if (ASlot->DataType() == jdtNone)
            ASlot->SetValueObject(new TJSONObject);
        // Another type raises here already; null is left for an object slot that was set from a
        // null pointer.
        TJSONObject* next = ASlot->ValueObject();
        if (!next)
            throw nullValue(AEnd);
        return next;
    };

    TJSONObject* object = this;
    const qsizetype n = APath.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        while (i < n && APath[i] != QLatin1Char('.') && APath[i] != QLatin1Char('['))
            ++i;
        // No name where one must stand: "a..b" raises with "a.." in the message, and a dot at the
        // end or a second index right after the first, as in "a[0][1]", comes here too.
        if (i == start)
            throw invalid(i + 1);
        const QString name = APath.mid(start, i - start);
        const int index = object->ScanIndexOf(name);
        if (i == n)
            return index >= 0 ? TJSONDataValueHelper::ForSlot(object->FItems[size_t(index)].get())
                              : TJSONDataValueHelper::ForName(object, name);
        // A name inside the path is added at once, because the walk goes on through its slot.
        PJSONDataValue slot = index >= 0 ? object->FItems[size_t(index)].get() : object->AddItem(name);
        if (APath[i] == QLatin1Char('.')) {
            object = enter(slot, i);
            ++i;
            continue;
        }
        // '[': an array element
        if (slot->DataType() == jdtNone || (slot->DataType() == jdtArray && !slot->ValueArray()))
            slot->SetValueArray(new TJSONArray);
        // Raises a cast error when the slot holds a string, a bool or an object.
        TJSONArray* array = slot->ValueArray();
        const qsizetype digits = ++i;
        while (i < n && APath[i].unicode() >= '0' && APath[i].unicode() <= '9')
            ++i;
        // Only digits were passed over, so an empty index, a sign or a missing bracket is rejected
        // here.
        if (i == digits || i >= n || APath[i] != QLatin1Char(']'))
            throw invalid(i + 1);
        bool ok = false;
        // Never negative, as it holds digits only; ok is false for a number too large for 64 bits.
        const qint64 element = APath.mid(digits, i - digits).toLongLong(&ok);
        ++i;
        if (!ok || element >= array->Count())
            throw EJSONPathException(
                QStringLiteral("JSON path index out of bounds (%1) \"%2\"").arg(array->Count()).arg(APath.left(i)));
        PJSONDataValue item = array->Items(int(element));
        if (i == n)
            return TJSONDataValueHelper::ForSlot(item);
        if (APath[i] == QLatin1Char('.')) {
            object = enter(item, i);
            ++i;
        }
    }
}

void TJSONObject::SetPath(const QString& APath, TJSONDataValueHelper AValue)
{
    // Path answers an empty path with this object itself, which has no slot to write to.
    if (APath.isEmpty())
        throw EJSONPathException(QStringLiteral("Invalid JSON path \"\""));
    TJSONDataValueHelper target = Path(APath);
    // Adds a last name that was still missing, so that Intern points at a slot in either case.
    target.ResolveName();
    AValue.AssignTo(*target.Intern());
}

void TJSONObject::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndex(AIndex);
    // The index must go on naming the same members once those after AIndex move down by one:
    // deleting member 1 turns 2, 0, 1, 3 into 1, 0, 2.
    FSortedNames.erase(std::remove(FSortedNames.begin(), FSortedNames.end(), AIndex), FSortedNames.end());
    for (int& entry : FSortedNames)
        if (entry > AIndex)
            --entry;
    // The mark moves down with its member. When the marked member itself goes, the next unsorted
    // one takes its position and the mark stays.
    if (AIndex < FFirstUnsortedNameIndex)
        --FFirstUnsortedNameIndex;
    FNames.erase(FNames.begin() + AIndex);
    FItems.erase(FItems.begin() + AIndex);
    // No unsorted member is left, so the index is complete again.
    if (FFirstUnsortedNameIndex >= Count())
        FFirstUnsortedNameIndex = -1;
}

void TJSONObject::Clear()
{
    FItems.clear();
    FNames.clear();
    FSortedNames.clear();
    FFirstUnsortedNameIndex = -1;
}

void TJSONObject::Assign(const TJSONObject* ASource)
{
    // As with arrays, ASource must not be this object or lie inside it, since its members are read
    // only after this.
    Clear();
    if (!ASource) {
        FItems.shrink_to_fit();
        FNames.shrink_to_fit();
        FCapacity = 0;
        return;
    }
    SetCapacity(ASource->Count());
    for (const auto& item : ASource->FItems) {
        FItems.push_back(std::make_unique<TJSONDataValue>());
        FItems.back()->Assign(*item);
    }
    // The index holds positions rather than pointers, so it fits the copy as it is, together with
    // the mark for names not sorted yet.
    FNames = ASource->FNames;
    FSortedNames = ASource->FSortedNames;
    FFirstUnsortedNameIndex = ASource->FFirstUnsortedNameIndex;
}

// Writes the members in the order they were added, not in that of the sorted index.
void TJSONObject::EmitJSON(TJSONWriter& AWriter) const
{
    AWriter.OpenObject();
    for (size_t i = 0; i < FItems.size(); ++i) {
        AWriter.MemberName(FNames[i], i == 0);
        AWriter.Value(*FItems[i]);
    }
    AWriter.CloseObject(FItems.empty());
}

QString TJSONBaseObject::ToJSON() const
{
    TJSONWriter writer;
    EmitJSON(writer);
    writer.EndDocument();
    return writer.Text();
}
