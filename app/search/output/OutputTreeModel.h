#pragma once

#include "app/search/output/OutputRec.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <vector>

// The lines of one result or bookmarks tree, stored flat: the batches of lines as they
// came (their texts in one buffer each), numbered on from one batch to the next, and the
// root nodes (file or message nodes when grouped, every line when not). No object per
// node or line: an index's internal id is 0 for a root and names its root for a child, and a node's record is made when
// asked for. Lines are appended in batches, each with as few row insertions as it needs.
class TOutputTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TOutputTreeModel(QObject* AParent = nullptr);
    ~TOutputTreeModel() override;

    // Display settings the captions follow.
    bool Grouped = true;
    bool ShowOnlyLineNumbers = true;
    int LineNumbersStartFrom = 1;
    bool ShowCheckBoxes() const { return FShowCheckBoxes; }
    void SetShowCheckBoxes(bool AValue);

    void Clear();
    // Adds lines: grouped, a result line goes under the last file node when it is of the
    // same file, else under a new file node; a message is a root of its own.
    void AppendHits(TFindInFilesHitList AHits);
    void AppendHits(TFindInFilesHits AHits);
    // The same for records whose texts are stored as they are (restored, bookmarks).
    void AppendLines(const std::vector<TOutputRec>& ARecs);

    int RootCount() const { return int(FRoots.size()); }
    int ChildCount(int ARoot) const { return int(FRoots[size_t(ARoot)].Count); }
    TOutputLevel RootLevel(int ARoot) const { return TOutputLevel(FRoots[size_t(ARoot)].Level); }
    // A file node's or result line's file name (empty for a message).
    const QString& RootFilename(int ARoot) const;
    Qt::CheckState RootCheck(int ARoot) const { return Qt::CheckState(FRoots[size_t(ARoot)].Check); }
    // The records of nodes: a file node's holds its level and name, a message's its text
    // as the file name.
    TOutputRec RootRec(int ARoot) const;
    TOutputRec ChildRec(int ARoot, int AChild) const;
    TOutputRec RecOf(const QModelIndex& AIndex) const;
    int LineCount() const; // result lines over the whole tree
    // Characters of the longest caption so far (an estimate: the file name and text).
    int WidestCaption() const { return FWidestCaption; }

    // The text shown for a node, and the prefix of a search result's three runs (the
    // prefix with the text before the match, the match, the rest).
    QString Caption(const QModelIndex& AIndex) const;
    QString Prefix(const TOutputRec& ARec) const;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& AIndex) const override;
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    struct TRoot {
        std::uint32_t First; // a file node's first child, else the node's own line
        std::uint32_t Count; // a file node's children
        std::uint8_t Level;
        std::uint8_t Check;
    };
    // The batch holding a line (numbered over all batches).
    std::uint32_t BatchOf(std::uint32_t ALine) const;
    const TFindInFilesHits& Batch(std::uint32_t ALine) const { return FBatches[BatchOf(ALine)]; }
    const TFindInFilesHit& Hit(std::uint32_t ALine) const;
    TOutputRec LineRec(std::uint32_t ALine) const;
    bool IsRoot(const QModelIndex& AIndex) const { return AIndex.internalId() == 0; }

    std::vector<TFindInFilesHits> FBatches;
    std::vector<std::uint32_t> FBatchFirst; // each batch's first line
    std::uint32_t FLineCount = 0;
    mutable std::uint32_t FLastBatch = 0; // lines are mostly asked for one after another
    std::vector<TRoot> FRoots;
    bool FShowCheckBoxes = true;
    int FWidestCaption = 0;
};
