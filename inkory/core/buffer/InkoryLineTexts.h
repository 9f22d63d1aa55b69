#pragma once

#include "inkory/core/buffer/InkoryTextBlock.h"
#include "inkory/core/util/InkoryLineText.h"

#include <QStringList>

#include <vector>

// Whole lines' texts in order, as a buffer takes them out and puts them in: compact lines
// stay views of their bytes, and the list keeps the blocks those lie in, so that an undo
// step may outlive the text it came from (a later load) and still put its lines back.
class TInkoryLineTexts {
public:
    TInkoryLineTexts() = default;
    explicit TInkoryLineTexts(QStringList ATexts);

    qsizetype size() const { return qsizetype(FTexts.size()); }
    bool isEmpty() const { return FTexts.empty(); }
    void reserve(qsizetype ACount) { FTexts.reserve(std::size_t(ACount)); }
    void resize(qsizetype ACount) { FTexts.resize(std::size_t(ACount)); }
    void append(TInkoryLineText AText) { FTexts.push_back(std::move(AText)); }
    const TInkoryLineText& at(qsizetype AIndex) const { return FTexts[std::size_t(AIndex)]; }
    TInkoryLineText& operator[](qsizetype AIndex) { return FTexts[std::size_t(AIndex)]; }
    // Every text as UTF-16.
    QStringList ToStringList() const;

    // Compact texts appended from a buffer lie in its blocks: the list keeps them (each
    // block once, whatever buffers the texts came from).
    void KeepBlocks(const TInkoryTextBlocks& ABlocks);
    const TInkoryTextBlocks& Blocks() const { return FBlocks; }

private:
    std::vector<TInkoryLineText> FTexts;
    TInkoryTextBlocks FBlocks;
};

// Adds to ATo each block of AFrom it does not hold yet.
void MergeTextBlocks(TInkoryTextBlocks& ATo, const TInkoryTextBlocks& AFrom);
