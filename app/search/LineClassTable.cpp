/*
 * Gives each distinct text a number through an open-addressing hash table with linear probing. A
 * slot holds a hash and a class number, the class record points to the table's own copy of the
 * text, and lookups compare hash, length and characters in that order. Classify adds a missing
 * text and doubles the slots once they are over half full, so a probe can always end at a free
 * slot. ClassifyLines feeds prepared lines through it in batches.
 */
#include "app/search/LineClassTable.h"

#include "app/search/LineHash.h"

#include <algorithm>
#include <cstring>

namespace {

// FNV's low bits cluster on texts that differ only near their end; the slot is taken
// from the high bits of a multiplicative mix instead.
size_t SlotOf(uint32_t AHash, int AShift)
{
    // The shift keeps as many top bits as a slot index needs: with 1024 slots it is 54, which
    // leaves 10 bits, 0 to 1023.
    return size_t((uint64_t(AHash) * 0x9E3779B97F4A7C15ull) >> AShift);
}

} // namespace

TLineClassTable::TLineClassTable()
{
    FSlots.assign(1024, 0);
}

TLineClassTable::~TLineClassTable() = default;

void TLineClassTable::Clear()
{
    FClasses.clear();
    FSlots.assign(1024, 0);
    // A grown table has a smaller shift, which would index past the 1024 slots restored here.
    FShift = 64 - 10;
    FBlocks.clear();
    FLongTexts.clear();
    FBlockUsed = FBlockSize = 0;
}

QStringView TLineClassTable::Text(int AClass) const
{
    // AClass must be a number given out since the last Clear. The view points into the table's
    // storage and is valid no longer than that.
    const TClass& item = FClasses[static_cast<size_t>(AClass)];
    return QStringView(item.Text, item.Length);
}

size_t TLineClassTable::Lookup(QStringView APrepared, uint32_t AHash) const
{
    const size_t mask = FSlots.size() - 1;
    size_t slot = SlotOf(AHash, FShift);
    while (const uint64_t entry = FSlots[slot]) {
        // The hash beside the class spares reading the class record of every other text met.
        if (HashOf(entry) == AHash) {
            const TClass& item = FClasses[static_cast<size_t>(ClassOf(entry))];
            if (item.Length == APrepared.size()
                && std::memcmp(item.Text, APrepared.utf16(), sizeof(char16_t) * size_t(item.Length)) == 0)
                return slot;
        }
        // The mask wraps the probe from the last slot to slot 0, which works because the size is a
        // power of two.
        slot = (slot + 1) & mask;
    }
    return slot;
}

int TLineClassTable::Find(QStringView APrepared) const
{
    const uint64_t entry = FSlots[Lookup(APrepared, StringHash(APrepared))];
    return entry ? ClassOf(entry) : -1;
}

int TLineClassTable::Classify(QStringView APrepared)
{
    return Classify(APrepared, StringHash(APrepared));
}

void TLineClassTable::ClassifyMany(const QStringView* APrepared, size_t ACount, int* AClasses)
{
    // A large table is far bigger than the caches: each lookup waits for its slot, then
    // for the class record the slot names, then for that class's text. The texts of a
    // batch start all three reads before any is compared, so the waits overlap.
    constexpr size_t Batch = 32;
    uint32_t hashes[Batch];
    for (size_t start = 0; start < ACount; start += Batch) {
        const size_t count = std::min(Batch, ACount - start);
        const QStringView* texts = APrepared + start;
        for (size_t i = 0; i < count; ++i) {
            hashes[i] = StringHash(texts[i]);
            __builtin_prefetch(&FSlots[SlotOf(hashes[i], FShift)]);
        }
        for (size_t i = 0; i < count; ++i) {
            const uint64_t entry = FSlots[SlotOf(hashes[i], FShift)];
            if (entry && HashOf(entry) == hashes[i])
                __builtin_prefetch(&FClasses[static_cast<size_t>(ClassOf(entry))]);
        }
        for (size_t i = 0; i < count; ++i) {
            const uint64_t entry = FSlots[SlotOf(hashes[i], FShift)];
            if (entry && HashOf(entry) == hashes[i])
                __builtin_prefetch(FClasses[static_cast<size_t>(ClassOf(entry))].Text);
        }
        // The prefetches are only hints: Classify looks each text up again, so a class added or a
        // table grown earlier in the batch cannot lead to a wrong number, even when a text repeats
        // within it.
        for (size_t i = 0; i < count; ++i)
            AClasses[start + i] = Classify(texts[i], hashes[i]);
    }
}

int TLineClassTable::Classify(QStringView APrepared, uint32_t AHash)
{
    const size_t slot = Lookup(APrepared, AHash);
    if (FSlots[slot])
        return ClassOf(FSlots[slot]);
    const int result = static_cast<int>(FClasses.size());
    FClasses.push_back({ Store(APrepared), static_cast<int>(APrepared.size()) });
    // Written before Grow, which moves this entry with the others; the slot index holds only for
    // the present size.
    FSlots[slot] = Entry(AHash, result);
    // With 1024 slots the 513th class makes 1026 > 1024 and doubles the table to 2048.
    if (FClasses.size() * 2 > FSlots.size())
        Grow();
    return result;
}

const char16_t* TLineClassTable::Store(QStringView AText)
{
    const qsizetype length = AText.size();
    if (length == 0)
        return u"";
    constexpr qsizetype blockChars = qsizetype(BlockBytes / sizeof(char16_t));
    // Longer texts get their own allocation, so opening a new block leaves less than a sixteenth
    // of the old one unused.
    if (length > blockChars / 16) {
        FLongTexts.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(length)));
        std::memcpy(FLongTexts.back().get(), AText.utf16(), sizeof(char16_t) * size_t(length));
        return FLongTexts.back().get();
    }
    if (FBlocks.empty() || FBlockUsed + length > FBlockSize) {
        FBlocks.emplace_back(static_cast<char16_t*>(AllocateLargeBlock(BlockBytes)));
        FBlockSize = blockChars;
        FBlockUsed = 0;
    }
    char16_t* target = FBlocks.back().get() + FBlockUsed;
    std::memcpy(target, AText.utf16(), sizeof(char16_t) * size_t(length));
    FBlockUsed += length;
    return target;
}

void TLineClassTable::Grow()
{
    decltype(FSlots) old(FSlots.size() * 2, 0);
    old.swap(FSlots);
    --FShift;
    const size_t mask = FSlots.size() - 1;
    for (const uint64_t entry : old) {
        if (!entry)
            continue;
        // The stored hash is enough to place an entry again, and as the classes all differ, no
        // text is compared.
        size_t slot = SlotOf(HashOf(entry), FShift);
        while (FSlots[slot])
            slot = (slot + 1) & mask;
        FSlots[slot] = entry;
    }
}

std::vector<int> ClassifyLines(
    int ACount, const std::function<QString(int)>& ALine, TLineClassTable& ATable, bool AIgnoreCase, bool AIgnoreBlanks)
{
    std::vector<int> classes(size_t(qMax(0, ACount)));
    const bool prepare = AIgnoreCase || AIgnoreBlanks;
    constexpr int Batch = 256;
    std::vector<QString> texts; // the batch's lines, held while their views are classified
    std::vector<QStringView> views;
    for (int first = 0; first < ACount; first += Batch) {
        const int count = qMin(Batch, ACount - first);
        // The table keeps its own copies, so the previous batch's strings may go. 600 lines run as
        // 256, 256 and 88.
        texts.clear();
        for (int i = first; i < first + count; ++i)
            texts.push_back(prepare ? PrepareLine(ALine(i), AIgnoreCase, AIgnoreBlanks) : ALine(i));
        views.assign(texts.begin(), texts.end());
        ATable.ClassifyMany(views.data(), views.size(), classes.data() + first);
    }
    return classes;
}

std::vector<int> ClassifyLines(const QStringList& ALines, TLineClassTable& ATable, bool AIgnoreCase, bool AIgnoreBlanks)
{
    return ClassifyLines(
        int(ALines.size()), [&](int AIndex) -> const QString& { return ALines[AIndex]; }, ATable, AIgnoreCase,
        AIgnoreBlanks);
}
