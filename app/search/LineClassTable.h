#pragma once

#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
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
    // Class of a text already seen, -1 for any other; adds nothing.
    int Find(QStringView APrepared) const;
    int Count() const { return static_cast<int>(FClasses.size()); }
    QStringView Text(int AClass) const;
    void Clear();

private:
    struct TClass {
        const char16_t* Text;
        int Length;
        uint32_t Hash;
    };

    // The slot holding the text's class, or the free slot where it belongs.
    size_t Lookup(QStringView APrepared, uint32_t AHash) const;
    const char16_t* Store(QStringView AText);
    void Grow();

    std::vector<TClass> FClasses;
    std::vector<int> FSlots; // class + 1, 0 for a free slot; the size is a power of two
    int FShift = 64 - 10; // 64 - log2 of the slot count
    // Texts are copied into blocks that never move, so stored pointers stay valid.
    std::vector<std::unique_ptr<char16_t[]>> FBlocks;
    qsizetype FBlockUsed = 0;
    qsizetype FBlockSize = 0;
};

// One class per line, after the compare options' preparation (PrepareLine).
std::vector<int> ClassifyLines(
    const QStringList& ALines, TLineClassTable& ATable, bool AIgnoreCase, bool AIgnoreBlanks);
