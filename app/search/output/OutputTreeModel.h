#pragma once

#include "app/search/output/OutputRec.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The nodes of one result or bookmarks tree: root nodes (file or message nodes when
// grouped, every line when not) and their children. Lines are appended in batches,
// each batch with as few row insertions as it needs.
class TOutputTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct TNode {
        TOutputRec Rec;
        TNode* Parent = nullptr;
        int Row = 0; // among its siblings; nodes are only ever appended
        std::vector<std::unique_ptr<TNode>> Children;
        Qt::CheckState Check = Qt::Checked;
    };
    enum { RecRole = Qt::UserRole + 1 };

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
    // same file, else under a new file node; a message (olMessage) is a root of its own.
    void AppendLines(std::vector<TOutputRec> ARecs);

    int RootCount() const { return int(FRoots.size()); }
    TNode* Root(int AIndex) const { return FRoots[size_t(AIndex)].get(); }
    TNode* NodeOf(const QModelIndex& AIndex) const;
    QModelIndex IndexOf(const TNode* ANode) const;
    int LineCount() const; // result lines over the whole tree
    // Characters of the longest caption so far (an estimate: the file name and text).
    int WidestCaption() const { return FWidestCaption; }

    // The text shown for a node, and its three runs for a search result: the prefix
    // with the text before the match, the match, the rest.
    QString Caption(const TNode* ANode) const;
    QString Prefix(const TOutputRec& ARec) const;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& AIndex) const override;
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    std::vector<std::unique_ptr<TNode>> FRoots;
    bool FShowCheckBoxes = true;
    int FWidestCaption = 0;
};
