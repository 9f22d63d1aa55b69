#pragma once

#include "app/search/directory/FileTreeNode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

// The nodes of a local file tree. A folder lists its entries the first time it is
// fetched (expanded), on a worker thread: a first batch, sorted, is shown at once; the
// worker sorts the whole level, and the rest arrives in one step with every row moved
// to its final place. Nothing is listed on its own, so folders that link
// to their own parents cannot run away. User-interface thread only.
class TFileTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TFileTreeModel(QObject* AParent = nullptr);
    ~TFileTreeModel() override;

    void SetOptions(const TListOptions& AOptions) { FOptions = AOptions; }
    const TListOptions& Options() const { return FOptions; }
    void SetUseIcons(bool AValue);
    void SetBatchSize(int AValue) { FBatchSize = AValue; }

    // Clears the tree and lists AFolder (with a trailing "/") as its top level: on the
    // worker, or at once when AWait is set.
    void BuildTopLevel(const QString& AFolder, bool AWait);
    QString TopFolder() const { return FTopFolder; }
    // Lists a folder now on this thread (for walks along a path); nothing when listed.
    void ListNow(const QModelIndex& AIndex);
    bool IsListed(const QModelIndex& AIndex) const;
    bool IsListing() const { return !FListing.isEmpty(); }
    // Waits until the background work of every tree so far is done: listings (also those
    // of trees gone meanwhile) and freeing the trees let go of.
    static void WaitForBackgroundWork();

    const TMyFileTreeNodeRecord* Record(const QModelIndex& AIndex) const;
    QModelIndex FindChild(const QModelIndex& AParent, const QString& AName, Qt::CaseSensitivity ACase) const;
    void RemoveNode(const QModelIndex& AIndex);
    void SetFilename(const QModelIndex& AIndex, const QString& AName);

    // Called by setData with the edited name; answers whether the node changed.
    std::function<bool(const QModelIndex& AIndex, const QString& AName)> OnRename;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& AParent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& AParent) const override;
    void fetchMore(const QModelIndex& AParent) override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

signals:
    void LevelListed(const QModelIndex& AParent); // every entry of the level has arrived
    void ListingFailed(const QString& AFolder, const QString& AError);

private:
    struct TNode;
    // What a worker hands over when a level is complete: the final row of each row shown
    // so far (by its present row), and every other entry's node in final order.
    struct TFinalLevel {
        std::vector<int> FirstRows;
        std::vector<std::unique_ptr<TNode>> Rest;
        TFinalLevel();
        TFinalLevel(TFinalLevel&&) noexcept;
        TFinalLevel& operator=(TFinalLevel&&) noexcept;
        ~TFinalLevel();
    };
    TNode* NodeOf(const QModelIndex& AIndex) const;
    QModelIndex IndexOf(TNode* ANode) const;
    // AOld (a tree let go of) is freed first by the worker that lists, so the listing
    // reuses its memory rather than growing the heap while it is freed elsewhere.
    void StartListing(TNode* ANode, bool AWait, std::vector<std::unique_ptr<TNode>>&& AOld = {});
    void AddBatch(quint64 ASerial, quint64 AToken, std::vector<TListedEntry>&& AEntries);
    void FinishListing(quint64 ASerial, quint64 AToken, bool AOk, const QString& AError, TFinalLevel&& ALevel);
    void PlaceRest(TNode* ANode, const QModelIndex& AParentIndex, TFinalLevel& ALevel);
    void Forget(TNode* ANode);
    // Frees ANodes and all below them on a worker: a listed level of 100,000 entries
    // takes tens of milliseconds to free. Nothing may reach them any more.
    static void FreeLater(std::vector<std::unique_ptr<TNode>>&& ANodes);
    static QThreadPool& FreeingPool();
    static QThreadPool& WorkerPool();
    // Where a worker hands its answers over: emptied when the model goes.
    struct TMailbox {
        QMutex Lock;
        TFileTreeModel* Model = nullptr;
    };
    template <typename TWork> static void Deliver(const std::shared_ptr<TMailbox>& AMailbox, TWork&& AWork);
    QIcon IconOf(const TMyFileTreeNodeRecord& ARecord) const;

    std::unique_ptr<TNode> FRoot;
    QString FTopFolder;
    TListOptions FOptions;
    bool FUseIcons = true;
    int FBatchSize = 2000;
    quint64 FNextSerial = 1;
    QHash<quint64, TNode*> FListing; // nodes whose listing runs, by serial
    std::shared_ptr<std::atomic_bool> FCancel;
    std::shared_ptr<TMailbox> FMailbox;
    mutable QHash<QString, QIcon> FIconCache; // by lower-cased extension, plus link variants
};
