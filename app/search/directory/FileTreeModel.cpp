#include "app/search/directory/FileTreeModel.h"

#include "platform/runtime/BackgroundPriority.h"

#include <QFileIconProvider>
#include <QFont>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <numeric>

struct TFileTreeModel::TNode {
    TListedEntry Entry;
    TNode* Parent = nullptr;
    int Row = 0;
    std::vector<std::unique_ptr<TNode>> Children;
    bool Listed = false;
    quint64 Serial = 0;
    quint64 Token = 0; // the listing whose answers count; older ones are ignored
};

TFileTreeModel::TFinalLevel::TFinalLevel() = default;
TFileTreeModel::TFinalLevel::TFinalLevel(TFinalLevel&&) noexcept = default;
TFileTreeModel::TFinalLevel& TFileTreeModel::TFinalLevel::operator=(TFinalLevel&&) noexcept = default;
TFileTreeModel::TFinalLevel::~TFinalLevel() = default;

TFileTreeModel::TFileTreeModel(QObject* AParent)
    : QAbstractItemModel(AParent)
    , FRoot(std::make_unique<TNode>())
    , FCancel(std::make_shared<std::atomic_bool>(false))
    , FMailbox(std::make_shared<TMailbox>())
{
    FMailbox->Model = this;
}

TFileTreeModel::~TFileTreeModel()
{
    // A worker still running stops at its next batch. The model does not wait for it:
    // joining threads that yield to the window held the window for tens of milliseconds
    // on a busy machine. What a worker hands over from now on goes nowhere.
    FCancel->store(true);
    {
        QMutexLocker lock(&FMailbox->Lock);
        FMailbox->Model = nullptr;
    }
    std::vector<std::unique_ptr<TNode>> tree;
    tree.push_back(std::move(FRoot));
    FreeLater(std::move(tree));
}

QThreadPool& TFileTreeModel::FreeingPool()
{
    // Not the global pool: the window's painting waits for helpers from there, and
    // freeing a large tree takes tens of milliseconds. One thread: frees of one heap
    // arena only queue behind each other.
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

QThreadPool& TFileTreeModel::WorkerPool()
{
    // Shared by every tree, so that no tree owns threads it must join when it goes.
    static QThreadPool pool;
    pool.setMaxThreadCount(4);
    return pool;
}

void TFileTreeModel::WaitForBackgroundWork()
{
    WorkerPool().waitForDone();
    FreeingPool().waitForDone();
}

template <typename TWork> void TFileTreeModel::Deliver(const std::shared_ptr<TMailbox>& AMailbox, TWork&& AWork)
{
    // Queued under the lock: the model cannot go between the test and the queueing, and
    // what is queued for a model that goes later is dropped with it.
    QMutexLocker lock(&AMailbox->Lock);
    if (AMailbox->Model)
        QMetaObject::invokeMethod(AMailbox->Model, std::forward<TWork>(AWork), Qt::QueuedConnection);
}

void TFileTreeModel::FreeLater(std::vector<std::unique_ptr<TNode>>&& ANodes)
{
    if (ANodes.empty())
        return;
    // Shared, since the pool copies its jobs; the last copy goes on the worker.
    auto nodes = std::make_shared<std::vector<std::unique_ptr<TNode>>>(std::move(ANodes));
    FreeingPool().start([nodes] {
        EnterBackgroundPriority();
        nodes->clear();
    });
}

void TFileTreeModel::SetUseIcons(bool AValue)
{
    if (FUseIcons == AValue)
        return;
    FUseIcons = AValue;
    if (FRoot->Children.empty())
        return;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void TFileTreeModel::BuildTopLevel(const QString& AFolder, bool AWait)
{
    beginResetModel();
    FCancel->store(true); // workers of the old tree stop early; their answers are ignored
    FCancel = std::make_shared<std::atomic_bool>(false);
    FListing.clear();
    std::vector<std::unique_ptr<TNode>> old;
    old.push_back(std::move(FRoot));
    FRoot = std::make_unique<TNode>();
    FRoot->Serial = FNextSerial++;
    FTopFolder = AFolder;
    FRoot->Entry.Record.FileType = TMyFileType::ftDirectory;
    FRoot->Entry.Record.FullPath = AFolder;
    endResetModel();
    StartListing(FRoot.get(), AWait, std::move(old));
}

void TFileTreeModel::ListNow(const QModelIndex& AIndex)
{
    TNode* node = NodeOf(AIndex);
    if (!node || !AIndex.isValid())
        return;
    CheckRecordAccess(node->Entry.Record);
    if (!node->Listed && node->Entry.Record.FileType == TMyFileType::ftDirectory)
        StartListing(node, true);
}

bool TFileTreeModel::IsListed(const QModelIndex& AIndex) const
{
    const TNode* node = NodeOf(AIndex);
    return node && node->Listed;
}

void TFileTreeModel::StartListing(TNode* ANode, bool AWait, std::vector<std::unique_ptr<TNode>>&& AOld)
{
    if (!ANode->Serial)
        ANode->Serial = FNextSerial++;
    const quint64 serial = ANode->Serial, token = ++ANode->Token;
    const QString folder = ANode->Entry.Record.FullPath;
    const TListOptions options = FOptions;
    const int batchSize = FBatchSize;
    FListing.insert(serial, ANode);
    if (AWait) {
        FreeLater(std::move(AOld));
        // Drop what arrived of an earlier listing of this folder, then list in one go.
        if (!ANode->Children.empty()) {
            beginRemoveRows(IndexOf(ANode), 0, int(ANode->Children.size()) - 1);
            for (auto& child : ANode->Children)
                Forget(child.get());
            std::vector<std::unique_ptr<TNode>> old = std::move(ANode->Children);
            ANode->Children.clear();
            endRemoveRows();
            FreeLater(std::move(old));
        }
        std::vector<TListedEntry> all;
        QString error;
        const bool ok = ListDirectoryLevel(
            folder, options, 1 << 30,
            [&all](std::vector<TListedEntry>&& ABatch) {
                all.insert(all.end(), std::make_move_iterator(ABatch.begin()), std::make_move_iterator(ABatch.end()));
                return true;
            },
            error);
        std::sort(all.begin(), all.end(), ListedEntryLess);
        AddBatch(serial, token, std::move(all));
        FinishListing(serial, token, ok, error, TFinalLevel {});
        return;
    }
    const std::shared_ptr<std::atomic_bool> cancel = FCancel;
    const std::shared_ptr<TMailbox> mailbox = FMailbox;
    auto old = std::make_shared<std::vector<std::unique_ptr<TNode>>>(std::move(AOld));
    // Nothing of the model is touched here but through the mailbox: the model may go
    // while the worker runs.
    WorkerPool().start([this, cancel, mailbox, serial, token, folder, options, batchSize, ANode, old] {
        EnterBackgroundPriority();
        old->clear();
        // The first batch is sorted and shown at once; the rest of the level is sorted here
        // with it, so the user-interface thread only appends rows and moves them once.
        std::vector<TListedEntry> all; // keys are shared, so the copies are cheap
        size_t firstCount = 0;
        QString error;
        const bool ok = ListDirectoryLevel(
            folder, options, batchSize,
            [&](std::vector<TListedEntry>&& ABatch) {
                if (cancel->load())
                    return false;
                if (firstCount == 0 && all.empty()) {
                    std::sort(ABatch.begin(), ABatch.end(), ListedEntryLess);
                    firstCount = ABatch.size();
                    all = ABatch;
                    Deliver(mailbox, [this, serial, token, batch = std::move(ABatch)]() mutable {
                        AddBatch(serial, token, std::move(batch));
                    });
                } else {
                    all.insert(
                        all.end(), std::make_move_iterator(ABatch.begin()), std::make_move_iterator(ABatch.end()));
                }
                return true;
            },
            error);
        if (cancel->load())
            return;
        // The final order as positions in "all"; the first batch holds positions
        // 0 .. firstCount-1, already shown in that order.
        std::vector<int> order;
        if (all.size() > firstCount)
            order = SortedOrder(all);
        else {
            order.resize(all.size());
            std::iota(order.begin(), order.end(), 0);
        }
        TFinalLevel level;
        level.FirstRows.resize(firstCount);
        level.Rest.reserve(all.size() - firstCount);
        for (int row = 0; row < int(order.size()); ++row) {
            const int from = order[row];
            if (from < int(firstCount)) {
                level.FirstRows[from] = row;
                continue;
            }
            auto child = std::make_unique<TNode>();
            child->Entry = std::move(all[from]);
            child->Parent = ANode; // only written here; the node is read on its own thread
            child->Row = row;
            level.Rest.push_back(std::move(child));
        }
        Deliver(mailbox,
            [this, serial, token, ok, error, level = std::make_shared<TFinalLevel>(std::move(level))]() mutable {
                FinishListing(serial, token, ok, error, std::move(*level));
            });
    });
}

void TFileTreeModel::AddBatch(quint64 ASerial, quint64 AToken, std::vector<TListedEntry>&& AEntries)
{
    TNode* node = FListing.value(ASerial);
    if (!node || node->Token != AToken || AEntries.empty())
        return;
    const int first = int(node->Children.size());
    beginInsertRows(IndexOf(node), first, first + int(AEntries.size()) - 1);
    node->Children.reserve(node->Children.size() + AEntries.size());
    for (TListedEntry& entry : AEntries) {
        auto child = std::make_unique<TNode>();
        child->Entry = std::move(entry);
        child->Parent = node;
        child->Row = int(node->Children.size());
        node->Children.push_back(std::move(child));
    }
    endInsertRows();
}

void TFileTreeModel::FinishListing(
    quint64 ASerial, quint64 AToken, bool AOk, const QString& AError, TFinalLevel&& ALevel)
{
    TNode* node = FListing.value(ASerial);
    if (!node || node->Token != AToken)
        return;
    FListing.remove(ASerial);
    node->Listed = true;
    const QModelIndex parentIndex = IndexOf(node);
    if (!ALevel.Rest.empty())
        PlaceRest(node, parentIndex, ALevel);
    if (!AOk)
        emit ListingFailed(node->Entry.Record.FullPath, AError);
    if (node->Children.empty() && node != FRoot.get()) {
        // No expand button for a folder found empty.
        emit dataChanged(parentIndex, parentIndex);
    }
    emit LevelListed(parentIndex);
}

void TFileTreeModel::PlaceRest(TNode* ANode, const QModelIndex& AParentIndex, TFinalLevel& ALevel)
{
    if (ANode->Children.size() != ALevel.FirstRows.size()) {
        // A shown row went meanwhile (deleted, renamed): the rows that came first keep
        // their places and the rest follows them in its own order.
        for (auto& child : ALevel.Rest)
            child->Parent = ANode;
        ALevel.FirstRows.clear();
    }
    const int first = int(ANode->Children.size());
    const int total = first + int(ALevel.Rest.size());
    // Appended in one step, then put in their final places in one step: the view lays
    // the level out once for both.
    beginInsertRows(AParentIndex, first, total - 1);
    ANode->Children.reserve(total);
    for (auto& child : ALevel.Rest)
        ANode->Children.push_back(std::move(child));
    endInsertRows();
    if (ALevel.FirstRows.empty()) {
        for (int row = first; row < total; ++row)
            ANode->Children[row]->Row = row;
        return;
    }
    emit layoutAboutToBeChanged({ QPersistentModelIndex(AParentIndex) });
    // The rest knows its final rows already (the worker set them): only the rows shown
    // first move here, and no other node is touched.
    std::vector<std::unique_ptr<TNode>> sorted(total);
    for (int row = 0; row < first; ++row) {
        sorted[ALevel.FirstRows[row]] = std::move(ANode->Children[row]);
        sorted[ALevel.FirstRows[row]]->Row = ALevel.FirstRows[row];
    }
    int next = first;
    for (auto& slot : sorted)
        if (!slot)
            slot = std::move(ANode->Children[next++]);
    ANode->Children = std::move(sorted);
    QModelIndexList from, to;
    for (const QModelIndex& old : persistentIndexList()) {
        if (old.internalPointer() == nullptr || static_cast<TNode*>(old.internalPointer())->Parent != ANode)
            continue;
        TNode* moved = static_cast<TNode*>(old.internalPointer());
        if (moved->Row == old.row())
            continue;
        from << old;
        to << createIndex(moved->Row, old.column(), moved);
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({ QPersistentModelIndex(AParentIndex) });
}

void TFileTreeModel::Forget(TNode* ANode)
{
    FListing.remove(ANode->Serial);
    for (auto& child : ANode->Children)
        Forget(child.get());
}

const TMyFileTreeNodeRecord* TFileTreeModel::Record(const QModelIndex& AIndex) const
{
    TNode* node = AIndex.isValid() ? NodeOf(AIndex) : nullptr;
    if (!node)
        return nullptr;
    CheckRecordAccess(node->Entry.Record);
    return &node->Entry.Record;
}

QModelIndex TFileTreeModel::FindChild(const QModelIndex& AParent, const QString& AName, Qt::CaseSensitivity ACase) const
{
    const TNode* node = NodeOf(AParent);
    if (!node)
        return {};
    for (const auto& child : node->Children)
        if (child->Entry.Record.Filename.compare(AName, ACase) == 0)
            return createIndex(child->Row, 0, child.get());
    return {};
}

void TFileTreeModel::RemoveNode(const QModelIndex& AIndex)
{
    TNode* node = AIndex.isValid() ? NodeOf(AIndex) : nullptr;
    if (!node || !node->Parent)
        return;
    TNode* parentNode = node->Parent;
    const int row = node->Row;
    beginRemoveRows(AIndex.parent(), row, row);
    Forget(node);
    std::vector<std::unique_ptr<TNode>> old;
    old.push_back(std::move(parentNode->Children[row]));
    parentNode->Children.erase(parentNode->Children.begin() + row);
    for (int r = row; r < int(parentNode->Children.size()); ++r)
        parentNode->Children[r]->Row = r;
    endRemoveRows();
    FreeLater(std::move(old));
}

void TFileTreeModel::SetFilename(const QModelIndex& AIndex, const QString& AName)
{
    TNode* node = AIndex.isValid() ? NodeOf(AIndex) : nullptr;
    if (!node)
        return;
    TMyFileTreeNodeRecord& r = node->Entry.Record;
    if (r.FileType == TMyFileType::ftDirectory) {
        // A renamed folder's own path changes; what was listed under it is listed again.
        r.FullPath = r.FullPath.left(r.FullPath.size() - r.Filename.size() - 1) + AName + u'/';
        if (!node->Children.empty()) {
            beginRemoveRows(AIndex, 0, int(node->Children.size()) - 1);
            for (auto& child : node->Children)
                Forget(child.get());
            std::vector<std::unique_ptr<TNode>> old = std::move(node->Children);
            node->Children.clear();
            endRemoveRows();
            FreeLater(std::move(old));
        }
        node->Listed = false;
    }
    r.Filename = AName;
    emit dataChanged(AIndex, AIndex);
}

TFileTreeModel::TNode* TFileTreeModel::NodeOf(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? static_cast<TNode*>(AIndex.internalPointer()) : FRoot.get();
}

QModelIndex TFileTreeModel::IndexOf(TNode* ANode) const
{
    return !ANode || ANode == FRoot.get() ? QModelIndex() : createIndex(ANode->Row, 0, ANode);
}

QModelIndex TFileTreeModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const TNode* node = NodeOf(AParent);
    if (AColumn != 0 || ARow < 0 || ARow >= int(node->Children.size()))
        return {};
    return createIndex(ARow, 0, node->Children[ARow].get());
}

QModelIndex TFileTreeModel::parent(const QModelIndex& AChild) const
{
    const TNode* node = AChild.isValid() ? NodeOf(AChild) : nullptr;
    return node ? IndexOf(node->Parent) : QModelIndex();
}

int TFileTreeModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.column() > 0 ? 0 : int(NodeOf(AParent)->Children.size());
}

int TFileTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TFileTreeModel::hasChildren(const QModelIndex& AParent) const
{
    TNode* node = NodeOf(AParent);
    if (!AParent.isValid())
        return !node->Children.empty();
    // No access test here: the view asks every row of a level when it lays the level out.
    // Unreadable folders (known once their row was shown) have no expand button; others
    // have one until they turn out empty.
    return node->Entry.Record.FileType == TMyFileType::ftDirectory && (!node->Listed || !node->Children.empty());
}

bool TFileTreeModel::canFetchMore(const QModelIndex& AParent) const
{
    TNode* node = NodeOf(AParent);
    if (AParent.isValid())
        CheckRecordAccess(node->Entry.Record);
    return AParent.isValid() && node->Entry.Record.FileType == TMyFileType::ftDirectory && !node->Listed
        && !FListing.contains(node->Serial);
}

void TFileTreeModel::fetchMore(const QModelIndex& AParent)
{
    if (canFetchMore(AParent))
        StartListing(NodeOf(AParent), false);
}

QIcon TFileTreeModel::IconOf(const TMyFileTreeNodeRecord& ARecord) const
{
    const bool folder = IsFolderType(ARecord.FileType);
    const QString key = (folder ? QStringLiteral("/") : FileExtension(ARecord.Filename).toLower())
        + (ARecord.IsLink ? QStringLiteral("\x01") : QString());
    auto found = FIconCache.constFind(key);
    if (found != FIconCache.constEnd())
        return *found;
    QIcon icon;
    if (folder)
        icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    else {
        icon = FileIcon(GetIconIndex(ARecord.Filename.isEmpty() ? QStringLiteral("x") : ARecord.Filename));
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileIconProvider::File);
    }
    if (ARecord.IsLink) {
        // The link emblem: a small arrow in the lower left corner.
        QPixmap pixmap = icon.pixmap(16, 16);
        if (pixmap.isNull()) {
            pixmap = QPixmap(16, 16);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(0, 9, 6, 6);
        painter.drawLine(1, 14, 5, 10);
        painter.drawLine(3, 10, 5, 10);
        painter.drawLine(5, 10, 5, 12);
        painter.end();
        icon = QIcon(pixmap);
    }
    FIconCache.insert(key, icon);
    return icon;
}

QVariant TFileTreeModel::data(const QModelIndex& AIndex, int ARole) const
{
    TNode* node = AIndex.isValid() ? NodeOf(AIndex) : nullptr;
    if (!node)
        return {};
    CheckRecordAccess(node->Entry.Record);
    const TMyFileTreeNodeRecord& r = node->Entry.Record;
    const bool denied
        = r.FileType == TMyFileType::ftDirectoryAccessDenied || r.FileType == TMyFileType::ftFileAccessDenied;
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.Filename;
    case Qt::ToolTipRole:
        return r.FileType == TMyFileType::ftDirectory ? r.FullPath : r.FullPath + r.Filename;
    case Qt::DecorationRole: {
        if (!FUseIcons)
            return {};
        const QIcon icon = IconOf(r);
        if (!r.SaturateImage)
            return icon;
        return QIcon(icon.pixmap(16, 16, QIcon::Disabled));
    }
    case Qt::FontRole:
        if (denied) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (denied)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

bool TFileTreeModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::EditRole || !AIndex.isValid() || !OnRename)
        return false;
    return OnRename(AIndex, AValue.toString());
}

Qt::ItemFlags TFileTreeModel::flags(const QModelIndex& AIndex) const
{
    // No access test here: the view asks every row of a level for its flags when it lays
    // the level out, and a shown row was tested when its text was first read.
    const TNode* node = AIndex.isValid() ? NodeOf(AIndex) : nullptr;
    if (!node)
        return Qt::NoItemFlags;
    const TMyFileTreeNodeRecord& r = node->Entry.Record;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Saves the view a look-up per row each time it lays a level out.
    if (!IsFolderType(r.FileType))
        result |= Qt::ItemNeverHasChildren;
    // Only entries that can be read can be renamed in place.
    if (r.FileType == TMyFileType::ftDirectory || r.FileType == TMyFileType::ftFile)
        result |= Qt::ItemIsEditable;
    return result;
}
