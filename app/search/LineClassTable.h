#pragma once

#include "platform/runtime/LargeBlockAllocator.h"

#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Numbers prepared line texts: equal texts get the same class, different texts different
// classes, whatever their hashes. The diff engine and the duplicate finder compare these
// numbers, which is as exact as comparing the texts. StringHash only places a text in the
// table. Not thread-safe; one table serves one comparison.
class TLineClassTable {
public:
    TLineClassTable();
    ~TLineClassTable();
    Q_DISABLE_COPY(TLineClassTable)

    // Class of the text, from 0; a text not seen before gets the next number.
    int Classify(QStringView APrepared);
    // Classify of each text in turn (the same numbers), faster for many: the table's
    // memory is read for several texts at once.
    void ClassifyMany(const QStringView* APrepared, size_t ACount, int* AClasses);
    // Class of a text already seen, -1 for any other; adds nothing.
    int Find(QStringView APrepared) const;
    int Count() const { return static_cast<int>(FClasses.size()); }
    QStringView Text(int AClass) const;
    void Clear();

private:
    struct TClass {
        const char16_t* Text;
        int Length;
    };
    // A slot holds the text's hash in its high half and class + 1 in its low half; 0 is free.
    static uint64_t Entry(uint32_t AHash, int AClass) { return uint64_t(AHash) << 32 | uint32_t(AClass + 1); }
    static uint32_t HashOf(uint64_t AEntry) { return uint32_t(AEntry >> 32); }
    static int ClassOf(uint64_t AEntry) { return int(uint32_t(AEntry)) - 1; }

    // The slot holding the text's class, or the free slot where it belongs.
    size_t Lookup(QStringView APrepared, uint32_t AHash) const;
    int Classify(QStringView APrepared, uint32_t AHash);
    const char16_t* Store(QStringView AText);
    void Grow();

    // Large tables sit in huge-page blocks: touching fresh memory page by page costs more
    // than classifying the lines that fill it.
    std::vector<TClass, TLargeBlockAllocator<TClass>> FClasses;
    std::vector<uint64_t, TLargeBlockAllocator<uint64_t>> FSlots; // see Entry; the size is a power of two
    int FShift = 64 - 10; // 64 - log2 of the slot count
    // Texts are copied into blocks that never move, so stored pointers stay valid.
    struct TBlockFree {
        void operator()(char16_t* ABlock) const { FreeLargeBlock(ABlock, BlockBytes); }
    };
    static constexpr std::size_t BlockBytes = LargeBlockBytes;
    std::vector<std::unique_ptr<char16_t[], TBlockFree>> FBlocks;
    std::vector<std::unique_ptr<char16_t[]>> FLongTexts; // texts longer than a block
    qsizetype FBlockUsed = 0;
    qsizetype FBlockSize = 0;
};

// One class per line, after the compare options' preparation (PrepareLine).
std::vector<int> ClassifyLines(
    const QStringList& ALines, TLineClassTable& ATable, bool AIgnoreCase, bool AIgnoreBlanks);
// The same for ACount lines that ALine gives by index.
std::vector<int> ClassifyLines(int ACount, const std::function<QString(int)>& ALine, TLineClassTable& ATable,
    bool AIgnoreCase, bool AIgnoreBlanks);
