#include "app/search/directory/FileTreeModel.h"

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

TFileTreeModel::TFileTreeModel(QObject* AParent)
    : QAbstractItemModel(AParent)
    , FRoot(std::make_unique<TNode>())
    , FCancel(std::make_shared<std::atomic_bool>(false))
{
    FPool.setMaxThreadCount(2);
}

TFileTreeModel::~TFileTreeModel()
{
    StopWorkers();
}

void TFileTreeModel::StopWorkers()
{
    FCancel->store(true);
    FPool.waitForDone();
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
    FRoot = std::make_unique<TNode>();
    FRoot->Serial = FNextSerial++;
    FTopFolder = AFolder;
    FRoot->Entry.Record.FileType = TMyFileType::ftDirectory;
    FRoot->Entry.Record.FullPath = AFolder;
    endResetModel();
    StartListing(FRoot.get(), AWait);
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

void TFileTreeModel::StartListing(TNode* ANode, bool AWait)
{
    if (!ANode->Serial)
        ANode->Serial = FNextSerial++;
    const quint64 serial = ANode->Serial, token = ++ANode->Token;
    const QString folder = ANode->Entry.Record.FullPath;
    const TListOptions options = FOptions;
    const int batchSize = FBatchSize;
    FListing.insert(serial, ANode);
    if (AWait) {
        // Drop what arrived of an earlier listing of this folder, then list in one go.
        if (!ANode->Children.empty()) {
            beginRemoveRows(IndexOf(ANode), 0, int(ANode->Children.size()) - 1);
            for (auto& child : ANode->Children)
                Forget(child.get());
            ANode->Children.clear();
            endRemoveRows();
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
        FinishListing(serial, token, ok, error, {});
        return;
    }
    const std::shared_ptr<std::atomic_bool> cancel = FCancel;
    FPool.start([this, cancel, serial, token, folder, options, batchSize] {
        std::vector<TListedEntry> sent; // keys are shared, so the copies are cheap
        QString error;
        const bool ok = ListDirectoryLevel(
            folder, options, batchSize,
            [&](std::vector<TListedEntry>&& ABatch) {
                if (cancel->load())
                    return false;
                std::sort(ABatch.begin(), ABatch.end(), ListedEntryLess);
                sent.insert(sent.end(), ABatch.begin(), ABatch.end());
                QMetaObject::invokeMethod(
                    this,
                    [this, serial, token, batch = std::move(ABatch)]() mutable {
                        AddBatch(serial, token, std::move(batch));
                    },
                    Qt::QueuedConnection);
                // The first batch is painted at once; later ones are larger to save round trips.
                return true;
            },
            error);
        if (cancel->load())
            return;
        // The final order as arrival positions; only needed when batches came apart.
        std::vector<int> order;
        if (sent.size() > size_t(batchSize)) {
            order.resize(sent.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(
                order.begin(), order.end(), [&sent](int A, int B) { return ListedEntryLess(sent[A], sent[B]); });
        }
        QMetaObject::invokeMethod(
            this,
            [this, serial, token, ok, error, order = std::move(order)]() mutable {
                FinishListing(serial, token, ok, error, std::move(order));
            },
            Qt::QueuedConnection);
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
    quint64 ASerial, quint64 AToken, bool AOk, const QString& AError, std::vector<int>&& AOrder)
{
    TNode* node = FListing.value(ASerial);
    if (!node || node->Token != AToken)
        return;
    FListing.remove(ASerial);
    node->Listed = true;
    const QModelIndex parentIndex = IndexOf(node);
    if (AOrder.size() == node->Children.size() && !AOrder.empty()) {
        emit layoutAboutToBeChanged({ QPersistentModelIndex(parentIndex) });
        std::vector<std::unique_ptr<TNode>> sorted;
        sorted.reserve(AOrder.size());
        for (int from : AOrder)
            sorted.push_back(std::move(node->Children[from]));
        node->Children = std::move(sorted);
        for (int row = 0; row < int(node->Children.size()); ++row)
            node->Children[row]->Row = row;
        QModelIndexList from, to;
        for (const QModelIndex& old : persistentIndexList()) {
            if (old.parent() != parentIndex || old.internalPointer() == nullptr)
                continue;
            TNode* moved = static_cast<TNode*>(old.internalPointer());
            from << old;
            to << createIndex(moved->Row, old.column(), moved);
        }
        changePersistentIndexList(from, to);
        emit layoutChanged({ QPersistentModelIndex(parentIndex) });
    }
    if (!AOk)
        emit ListingFailed(node->Entry.Record.FullPath, AError);
    if (node->Children.empty() && node != FRoot.get()) {
        // No expand button for a folder found empty.
        emit dataChanged(parentIndex, parentIndex);
    }
    emit LevelListed(parentIndex);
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
    parentNode->Children.erase(parentNode->Children.begin() + row);
    for (int r = row; r < int(parentNode->Children.size()); ++r)
        parentNode->Children[r]->Row = r;
    endRemoveRows();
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
            node->Children.clear();
            endRemoveRows();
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
    CheckRecordAccess(node->Entry.Record);
    // Unreadable folders show no expand button; others until they turn out empty.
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
    const TMyFileTreeNodeRecord* r = Record(AIndex);
    if (!r)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only entries that can be read can be renamed in place.
    if (r->FileType == TMyFileType::ftDirectory || r->FileType == TMyFileType::ftFile)
        result |= Qt::ItemIsEditable;
    return result;
}
