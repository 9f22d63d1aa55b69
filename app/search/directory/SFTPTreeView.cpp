/*
 * Shows the folder tree of an SFTP server and runs downloads, uploads, deletes and renames against
 * it. The session is used inside jobs given to FWorker: listings are posted and come back as
 * queued batches to AddEntries and at last to FinishListing, while the other operations go through
 * RunAndWait and touch the tree only after success. FGeneration marks the connection and a listing
 * number marks the latest listing of each level, so late answers are recognised and dropped. The
 * sort order is worked out beside the session in TListingOrder and merely applied in SortLevel.
 * OpenPath comes before everything else, since it sets up the session.
 */
#include "app/search/directory/SFTPTreeView.h"

#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileNameRules.h"
#include "app/search/directory/SFTPWorker.h"

#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace {

// One remote entry. Its kind and sort key are kept as plain members, so that sorting a
// level of many thousand entries compares bytes, not variants; its icon is looked up when
// the row is first shown, since a type lookup for every entry of a large folder would
// hold up the window while the folder arrives.
class TSFTPItem : public QStandardItem {
public:
    TSFTPItem(const QString& AName, bool AFolder, const QByteArray& ASortKey)
        : QStandardItem(AName)
        , FFolder(AFolder)
        , FSortKey(ASortKey)
    {
    }
    // Lets operator<, ListingOf and SortLevel tell these entries from plain items, such as the
    // placeholder, before they cast.
    static constexpr int ItemType = QStandardItem::UserType + 1;

    int type() const override { return ItemType; }
    QVariant data(int ARole) const override
    {
        switch (ARole) {
        case TMySFTPTreeView::FileTypeRole:
            return int(FFolder ? TMyFileType::ftDirectory : TMyFileType::ftFile);
        case TMySFTPTreeView::SortKeyRole:
            return FSortKey;
        case Qt::DecorationRole:
            return Icon();
        default:
            return QStandardItem::data(ARole);
        }
    }
    // The view asks for several roles at once through this method, and the base version reads only
    // its own storage; without the override the icon, kind and key held in members would not be
    // seen.
    void multiData(QModelRoleDataSpan ARoleDataSpan) const override
    {
        for (QModelRoleData& roleData : ARoleDataSpan)
            roleData.setData(data(roleData.role()));
    }
    void setData(const QVariant& AValue, int ARole) override
    {
        switch (ARole) {
        case TMySFTPTreeView::FileTypeRole:
            FFolder = AValue.toInt() == int(TMyFileType::ftDirectory);
            break;
        case TMySFTPTreeView::SortKeyRole:
            FSortKey = AValue.toByteArray();
            // TakePlace then fails for this entry, which makes SortLevel sort the whole level by
            // keys.
            Arrival = -1; // the listing's place no longer fits the name
            break;
        case Qt::DecorationRole:
            FIcon = AValue.value<QIcon>();
            FIconKnown = true;
            break;
        default:
            QStandardItem::setData(AValue, ARole);
            return;
        }
        // The base class announces changes to the roles it stores; a change to the members has to
        // be announced here.
        emitDataChanged();
    }
    // Folders first, then the natural order of the names; while a listing sorts its level,
    // the places it worked out give that order.
    bool operator<(const QStandardItem& AOther) const override
    {
        if (AOther.type() != ItemType)
            return QStandardItem::operator<(AOther);
        const auto& other = static_cast<const TSFTPItem&>(AOther);
        // Places count only when both entries have one. Comparing some pairs by place and others
        // by key within one sort would give no consistent order.
        if (Place >= 0 && other.Place >= 0)
            return Place < other.Place;
        // When the kinds differ the folder is the smaller, so a folder "z" stands before a file
        // "a".
        if (FFolder != other.FFolder)
            return FFolder;
        return FSortKey < other.FSortKey;
    }
    // Takes this entry's place from APlaces (by arrival); false when it has none there.
    bool TakePlace(const std::vector<int>& APlaces)
    {
        // Anything outside the table gives -1, including the Arrival of -1 that a renamed entry
        // has.
        Place = Arrival >= 0 && Arrival < int(APlaces.size()) ? APlaces[Arrival] : -1;
        return Place >= 0;
    }

    // Written by ListFolder through ListingOf and compared when batches and the end of a listing
    // arrive.
    quint64 Listing = 0; // the listing of this folder's entries whose answers count
    int Arrival = -1; // the position in which the entry arrived in its listing
    int Place = -1; // the sorted place, while its level is sorted

private:
    QIcon Icon() const
    {
        if (!FIconKnown) {
            // Fetched once and shared by all folder entries; a file's icon depends on its name.
            static const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
            FIcon = FFolder ? folderIcon : FileIcon(GetIconIndex(text()));
            // A flag of its own, so that an icon that turns out null is not looked up again at
            // each paint.
            FIconKnown = true;
        }
        return FIcon;
    }

    bool FFolder;
    QByteArray FSortKey;
    // Filled by the const data() on first use, hence mutable.
    mutable QIcon FIcon;
    mutable bool FIconKnown = false;
};

// Edits of a name go through the tree's rename (with its checks and question).
class TSFTPModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    std::function<bool(const QModelIndex&, const QString&)> OnRename;
    // Makes the protected list reachable. The view holds a persistent index for each expanded row,
    // so PutLevelInOrder finds the open folders without visiting every entry.
    QModelIndexList PersistentIndexes() const { return persistentIndexList(); }
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override
    {
        // The typed text is not stored here: RenameNode asks the server first and then sets the
        // text on the item itself. That does not pass through this method, so no second rename
        // starts.
        if (ARole == Qt::EditRole)
            return OnRename && OnRename(AIndex, AValue.toString());
        return QStandardItemModel::setData(AIndex, AValue, ARole);
    }
};

class TNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setMaxLength(MaxNewNameLength);
        return editor;
    }
};

QString WithSlash(const QString& APath)
{
    return APath.endsWith(u'/') ? APath : APath + u'/';
}

// Gives an unlisted folder a child, so that the view draws an expander for it. ListFolder removes
// it again. Without flags it can be neither selected nor edited.
QStandardItem* Placeholder()
{
    auto* item = new QStandardItem(QStringLiteral("..."));
    item->setFlags(Qt::NoItemFlags);
    return item;
}

// The host-key question. A key that differs from the stored one may mean that someone
// sits between us and the server: the box says so and shows both fingerprints.
QString HostKeyQuestionText(const THostKeyQuestion& AQuestion)
{
    // Only hkUnknown gets the plain question; any other status falls through to the warning.
    if (AQuestion.Status == THostKeyQuestion::hkUnknown)
        return QStringLiteral("Please confirm the SSH host key fingerprint for %1, port %2:\n%3")
            .arg(AQuestion.Host)
            .arg(AQuestion.Port)
            .arg(AQuestion.Fingerprint);
    return QStringLiteral("WARNING: the SSH host key of %1, port %2, is not the one stored for it. Someone may be "
                          "intercepting the connection, or the server's key was replaced.\n\nStored: %3\nOffered: "
                          "%4\n\nAccept the offered key and store it in place of the old one?")
        .arg(AQuestion.Host)
        .arg(AQuestion.Port)
        .arg(AQuestion.StoredFingerprints.join(QStringLiteral(", ")), AQuestion.Fingerprint);
}

} // namespace

QString KnownHostsFilename()
{
    // Lies in the application's own config folder, so keys accepted here stay apart from those of
    // the system's ssh client.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/ssh/known_hosts");
}

TMySFTPTreeView::TMySFTPTreeView(QWidget* AParent)
    : TLookTreeView(AParent)
    , FModel(new TSFTPModel(this))
    , FWorker(std::make_unique<TSFTPWorker>())
{
    setModel(FModel);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TNameDelegate(this));
    static_cast<TSFTPModel*>(FModel)->OnRename
        = [this](const QModelIndex& AIndex, const QString& AName) { return RenameNode(AIndex, AName); };
    connect(this, &QTreeView::doubleClicked, this, [this] { emit Activated(); });
    connect(this, &QTreeView::clicked, this, [this] { emit Clicked(); });
    // Lists a folder when it is first opened. RenameNode clears ListedRole to have this happen
    // again.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& AIndex) {
        const QStandardItem* item = ItemOf(AIndex);
        if (item && !item->data(ListedRole).toBool())
            ListFolder(AIndex);
    });
    FWorker->OnVerifyHostKey = [](const THostKeyQuestion& AQuestion) {
        return DirectoryPrompts().AskQuestion(QStringLiteral("Server Verification"), HostKeyQuestionText(AQuestion));
    };
    FWorker->OnMessage = [this](const QString& AText) {
        if (FShowOutput && OnMessage)
            OnMessage(AText);
    };
}

TMySFTPTreeView::~TMySFTPTreeView()
{
    // Answers that arrive while the worker winds down belong to no listing any more.
    ++FGeneration;
    // Ended here, in the body, while the members that its last answers look at still exist.
    FWorker.reset();
}

void TMySFTPTreeView::keyPressEvent(QKeyEvent* AEvent)
{
    // Enter inside the name editor ends the edit and must not activate the entry.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && state() != EditingState) {
        emit Activated();
        return;
    }
    TLookTreeView::keyPressEvent(AEvent);
}

QStandardItem* TMySFTPTreeView::ItemOf(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? FModel->itemFromIndex(AIndex) : nullptr;
}

// Starts a connection and the listing of its root without waiting for either. The first closure
// works on the session with copies of the parameters, the second brings the outcome back to the
// tree. error, folder and order are shared pointers, through which the first hands its results to
// the second.
void TMySFTPTreeView::OpenPath(const QString& AServer, int APort, const QString& ARootDirectory,
    const QString& AUsername, const QString& APassword, bool ASavePassword, const QString& APrivateKeyFile,
    bool AShowOutput)
{
    FModel->clear();
    FHostName = AServer;
    FPort = APort;
    FRootDirectory = ARootDirectory;
    FUserName = AUsername;
    FPassword = APassword;
    FSavePassword = ASavePassword;
    FPrivateKeyFile = APrivateKeyFile;
    FShowOutput = AShowOutput;
    FConnecting = true;
    FConnected = false;
    // Raised before the job is posted, so that whatever an earlier connection still delivers
    // compares unequal and is dropped.
    const quint64 generation = ++FGeneration;
    const quint64 listing = FTopListing = ++FNextListing;
    ++FListing;
    QPointer<TMySFTPTreeView> self(this);
    auto error = std::make_shared<QString>();
    auto folder = std::make_shared<QString>();
    auto order = std::make_shared<TListingOrder>();
    FWorker->Post(
        [=, this](TSftpSession& ASession) {
            ASession.HostName = AServer;
            ASession.Port = APort;
            ASession.UserName = AUsername;
            ASession.Password = APassword;
            ASession.KeyFile = APrivateKeyFile;
            ASession.KnownHostsFile = KnownHostsFilename();
            ASession.Verbose = AShowOutput;
            if (!ASession.Connect(*error))
                return;
            *folder = ARootDirectory.isEmpty() ? QString::fromUtf8(ASession.HomeFolder()) : ARootDirectory;
            ListOnSession(ASession, WithSlash(*folder), {}, true, generation, listing, *order, *error);
        },
        [=, this] {
            // The tree may be gone, or opened on another server, by the time the answer runs; self
            // is tested first because FGeneration is a member.
            if (!self || FGeneration != generation)
                return;
            FConnecting = false;
            // A failed Connect leaves folder empty. A listing that fails later leaves it filled,
            // and the tree still counts as connected.
            FConnected = error->isEmpty() || !folder->isEmpty();
            if (!error->isEmpty() && FShowOutput && OnMessage)
                OnMessage(*error + u'\n');
            FinishListing({}, true, listing, *order, *error);
        });
}

TMySFTPTreeView::TNamedBatch::TNamedBatch(std::vector<TSftpEntry>&& AEntries, TListingOrder& AOrder)
{
    // Made on the session's thread: names and collation keys cost the window nothing.
    Entries.reserve(AEntries.size());
    for (TSftpEntry& entry : AEntries) {
        // The last component only: some servers list full paths.
        QString name = QString::fromUtf8(entry.Name);
        // For "/srv/a.txt" the last slash is at 4, so mid(5) gives "a.txt". Without a slash
        // lastIndexOf answers -1 and mid(0) keeps the whole name.
        name = name.mid(name.lastIndexOf(u'/') + 1);
        // A name ending with a slash comes out empty and is skipped with the entries for the
        // folder itself and its parent. This happens before Add, so skipped entries use up no
        // arrival number.
        if (name.isEmpty() || name == u"." || name == u"..")
            continue;
        QByteArray key = NaturalSortKey(name);
        // Has to run before the next line moves the entry and its key away.
        const int arrival = AOrder.Add(entry.IsFolder(), key);
        Entries.push_back({ std::move(entry), name, std::move(key), arrival });
    }
}

int TMySFTPTreeView::TListingOrder::Add(bool AFolder, const QByteArray& AKey)
{
    Keys.push_back({ AFolder, AKey });
    // The numbers run on over all batches of one listing: after a first batch of 100 entries (0 to
    // 99) the second starts at 100.
    return int(Keys.size()) - 1;
}

void TMySFTPTreeView::TListingOrder::Finish()
{
    std::vector<int> order(Keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Must agree with TSFTPItem::operator<, or a level sorted by places would look different from
    // one sorted by keys. Equal keys keep their order of arrival.
    std::stable_sort(order.begin(), order.end(), [this](int A, int B) {
        if (Keys[A].first != Keys[B].first)
            return Keys[A].first;
        return Keys[A].second < Keys[B].second;
    });
    // order lists the arrivals by place; Places turns that round. If c, a and b arrive in this
    // sequence, order is 1, 2, 0 and Places becomes 2, 0, 1, so c goes last.
    Places.resize(order.size());
    for (int place = 0; place < int(order.size()); ++place)
        Places[order[place]] = place;
}

// Runs inside a job, beside the session. Each batch gets its names and keys here and is then
// queued to the tree's thread, so reading goes on while the view inserts rows.
void TMySFTPTreeView::ListOnSession(TSftpSession& ASession, const QString& AFolder,
    const QPersistentModelIndex& AParent, bool ATop, quint64 AGeneration, quint64 AListing, TListingOrder& AOrder,
    QString& AError)
{
    ASession.ListDir(
        Remote(AFolder),
        [&](std::vector<TSftpEntry>&& ABatch) {
            // The tree is the context object, so calls still queued when it is destroyed are
            // dropped.
            QMetaObject::invokeMethod(
                this,
                [=, this, batch = TNamedBatch(std::move(ABatch), AOrder)]() mutable {
                    // The index turns invalid when its folder row is removed, and AddEntries takes
                    // an invalid index for the top level. ATop tells the two apart; without it,
                    // entries of a removed folder would land at the top.
                    if (FGeneration == AGeneration && (AParent.isValid() || ATop))
                        AddEntries(AParent, AFolder, AListing, std::move(batch));
                },
                Qt::QueuedConnection);
        },
        AError);
    // Done after a failed listing as well, so the entries that did arrive can be put in order.
    AOrder.Finish();
}

// Answers by reference, because ListFolder also stores the new number through it. The top level
// has no TSFTPItem to hold one, so its number is a member of the tree.
quint64& TMySFTPTreeView::ListingOf(QStandardItem* AOwner)
{
    if (AOwner == FModel->invisibleRootItem() || AOwner->type() != TSFTPItem::ItemType)
        return FTopListing;
    return static_cast<TSFTPItem*>(AOwner)->Listing;
}

void TMySFTPTreeView::AddEntries(
    const QModelIndex& AParent, const QString& AFolder, quint64 AListing, TNamedBatch&& ABatch)
{
    QStandardItem* parent = AParent.isValid() ? FModel->itemFromIndex(AParent) : FModel->invisibleRootItem();
    // A batch of an earlier listing of this level (listed again meanwhile) would add its
    // entries twice.
    if (!parent || ListingOf(parent) != AListing)
        return;
    QList<QStandardItem*> rows;
    rows.reserve(qsizetype(ABatch.Entries.size()));
    for (const TNamedEntry& named : ABatch.Entries) {
        const bool folder = named.Entry.IsFolder();
        auto* item = new TSFTPItem(named.Name, folder, named.SortKey);
        item->Arrival = named.Arrival;
        // For a folder too this is the folder that holds it, unlike FullPath in the local tree. It
        // ends with a slash, so path and name join directly.
        item->setData(AFolder, FilePathRole);
        item->setData(named.Name, FilenameRole);
        if (folder)
            item->appendRow(Placeholder());
        rows << item;
    }
    parent->appendRows(rows); // one insertion for the view, not one per row
}

void TMySFTPTreeView::FinishListing(const QPersistentModelIndex& AParent, bool ATop, quint64 AListing,
    const TListingOrder& AOrder, const QString& AError)
{
    // Counted down before the sort, because PutLevelInOrder refuses while any listing is under
    // way, and this one would count as such.
    --FListing;
    QStandardItem* owner = ATop ? FModel->invisibleRootItem() : ItemOf(AParent);
    // An outdated listing leaves the sorting to the newer one, but its error and the Listed signal
    // still go out.
    if (owner && ListingOf(owner) == AListing)
        SortLevel(owner, AOrder);
    if (!AError.isEmpty() && OnError)
        OnError(AError);
    emit Listed();
}

void TMySFTPTreeView::SortLevel(QStandardItem* AOwner, const TListingOrder& AOrder)
{
    // The places were worked out on the session's thread; the sort here only compares
    // them. A row that did not arrive with this listing (renamed meanwhile) has none, and
    // the level is sorted by its keys instead.
    const int count = AOwner->rowCount();
    bool placed = true;
    for (int row = 0; row < count && placed; ++row) {
        QStandardItem* child = AOwner->child(row);
        placed = child && child->type() == TSFTPItem::ItemType;
        if (placed)
            placed = static_cast<TSFTPItem*>(child)->TakePlace(AOrder.Places);
    }
    const auto forgetPlaces = [AOwner, count] {
        for (int row = 0; row < count; ++row)
            if (QStandardItem* child = AOwner->child(row); child && child->type() == TSFTPItem::ItemType)
                static_cast<TSFTPItem*>(child)->Place = -1;
    };
    // The loop stops at the first row without a place, when the rows before it have already taken
    // theirs. Those are cleared, so that operator< goes by keys for the whole level.
    if (!placed)
        forgetPlaces();
    // sortChildren carries the persistent indexes along to the new rows, so it can run where
    // taking the rows out is not allowed.
    if (!PutLevelInOrder(AOwner))
        AOwner->sortChildren(0);
    // Places mean something only within one listing; left behind, they would decide later
    // comparisons wrongly.
    forgetPlaces();
}

// Reorders a level by taking its rows out and putting them back as one column, then restores what
// the view lost with them. Answers false, with nothing changed, when the rows must stay in the
// model.
bool TMySFTPTreeView::PutLevelInOrder(QStandardItem* AOwner)
{
    // Another listing finds its folder by an index that taking the rows out would void;
    // an open editor would close.
    if (FListing > 0 || state() == EditingState || AOwner->columnCount() != 1)
        return false;
    const QModelIndex owner = AOwner->index(); // none for the top level
    // Climbs until the parent is the owner, so rows at any depth below it count, but not the owner
    // itself. For the top level owner is invalid, and each valid index ends up there.
    const auto inLevel = [&owner](QModelIndex AIndex) {
        for (; AIndex.isValid(); AIndex = AIndex.parent())
            if (AIndex.parent() == owner)
                return true;
        return false;
    };
    // What the rows' indexes held: the folders open in the level (at any depth), the
    // current row and the selection.
    std::vector<QStandardItem*> expanded, selected;
    // Items are remembered instead of indexes, since they outlive the removal of the column and
    // indexes do not.
    for (const QModelIndex& index : static_cast<TSFTPModel*>(FModel)->PersistentIndexes())
        if (inLevel(index) && isExpanded(index))
            expanded.push_back(ItemOf(index));
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (inLevel(index))
            selected.push_back(ItemOf(index));
    QStandardItem* current = inLevel(currentIndex()) ? ItemOf(currentIndex()) : nullptr;
    // Read now, because the emptied level shrinks the scroll range and with it the position.
    const int scroll = verticalScrollBar()->value();

    // From here to insertColumn the items belong to this method; a return in between would lose
    // them and leave the level without its entries.
    QList<QStandardItem*> rows = AOwner->takeColumn(0);
    std::stable_sort(rows.begin(), rows.end(), [](const QStandardItem* A, const QStandardItem* B) { return *A < *B; });
    AOwner->insertColumn(0, rows);

    // Expanding raises the expanded signal, but a folder that was open has ListedRole set, so no
    // listing starts.
    for (QStandardItem* item : expanded)
        expand(item->index());
    // NoUpdate leaves the selection alone; it is restored row by row below.
    if (current)
        selectionModel()->setCurrentIndex(current->index(), QItemSelectionModel::NoUpdate);
    for (QStandardItem* item : selected)
        selectionModel()->select(item->index(), QItemSelectionModel::Select);
    // Comes last, since the scroll range depends on the folders opened again above.
    verticalScrollBar()->setValue(scroll);
    return true;
}

// Lists the folder of AIndex, or the root's content when the index is invalid. The old rows go at
// once, because AddEntries only appends. An index on a file does nothing.
void TMySFTPTreeView::ListFolder(const QModelIndex& AIndex)
{
    QStandardItem* item = ItemOf(AIndex);
    QString folder;
    if (item) {
        if (item->data(FileTypeRole).toInt() != int(TMyFileType::ftDirectory))
            return;
        folder = item->data(FilePathRole).toString() + item->data(FilenameRole).toString() + u'/';
        item->removeRows(0, item->rowCount());
        // Set when the listing is requested, not when it arrives, so that opening the folder again
        // meanwhile posts no second one.
        item->setData(true, ListedRole);
    } else {
        folder = WithSlash(FRootDirectory);
        FModel->removeRows(0, FModel->rowCount());
    }
    const quint64 generation = FGeneration;
    // Storing the new number in the level makes AddEntries turn away batches of any earlier
    // listing of the same level.
    const quint64 listing = ListingOf(item ? item : FModel->invisibleRootItem()) = ++FNextListing;
    const bool top = !item;
    // Follows its folder when rows around it come or go, and turns invalid when the folder is
    // removed.
    QPersistentModelIndex parent(AIndex);
    QPointer<TMySFTPTreeView> self(this);
    auto error = std::make_shared<QString>();
    auto order = std::make_shared<TListingOrder>();
    ++FListing;
    FWorker->Post(
        [=, this](TSftpSession& ASession) {
            ListOnSession(ASession, folder, parent, top, generation, listing, *order, *error);
        },
        [=, this] {
            if (self && FGeneration == generation)
                FinishListing(parent, top, listing, *order, *error);
        });
}

QModelIndex TMySFTPTreeView::SelectedIndex() const
{
    const QModelIndex current = currentIndex();
    // The current row counts only while it is also selected; otherwise the callers see no
    // selection.
    return current.isValid() && selectionModel()->isSelected(current) ? current : QModelIndex();
}

QString TMySFTPTreeView::SelectedPath() const
{
    const QStandardItem* item = ItemOf(SelectedIndex());
    if (!item)
        return {};
    const QString path = item->data(FilePathRole).toString();
    // The folder "docs" in "/srv/" gives "/srv/docs/", while the file "a.txt" there gives "/srv/".
    return IsSelectedDirectory() ? path + item->data(FilenameRole).toString() + u'/' : path;
}

QString TMySFTPTreeView::SelectedFile() const
{
    const QStandardItem* item = ItemOf(SelectedIndex());
    // The bare name; joined to SelectedPath it gives the remote path, as the download does.
    return item && !IsSelectedDirectory() ? item->data(FilenameRole).toString() : QString();
}

bool TMySFTPTreeView::IsSelectedDirectory() const
{
    const QStandardItem* item = ItemOf(SelectedIndex());
    return item && item->data(FileTypeRole).toInt() == int(TMyFileType::ftDirectory);
}

// Answers null with AError untouched when no file is selected, and null after a failed download.
// Otherwise the caller owns a stream that holds the whole file in memory.
std::unique_ptr<QIODevice> TMySFTPTreeView::DownloadSelectedFileToStream(QString& AError)
{
    if (SelectedFile().isEmpty())
        return nullptr;
    const QByteArray path = Remote(SelectedPath() + SelectedFile());
    // Shared with the job, so the bytes last as long as either side needs them.
    auto bytes = std::make_shared<QByteArray>();
    TSFTPWorker* worker = FWorker.get();
    const bool ok = FWorker->RunAndWait(
        [path, bytes, worker](TSftpSession& ASession, QString& AErrorText) {
            QBuffer buffer(bytes.get());
            buffer.open(QIODevice::WriteOnly);
            return ASession.Download(path, buffer, worker->Progress(), AErrorText);
        },
        AError, tr("Downloading %1").arg(SelectedFile()));
    if (!ok)
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(*bytes);
    stream->open(QIODevice::ReadWrite);
    stream->seek(stream->size()); // at its end: the caller rewinds it
    return stream;
}

bool TMySFTPTreeView::DownloadToFile(
    const QString& ASourceFilename, const QString& ADestinationFilename, QString& AError)
{
    const QByteArray path = Remote(ASourceFilename);
    TSFTPWorker* worker = FWorker.get();
    return FWorker->RunAndWait(
        [path, ADestinationFilename, worker](TSftpSession& ASession, QString& AErrorText) {
            // The local file is replaced only by a complete download.
            QSaveFile file(ADestinationFilename);
            if (!file.open(QIODevice::WriteOnly)) {
                AErrorText = file.errorString();
                return false;
            }
            // Leaving without commit makes QSaveFile discard its temporary file, so an existing
            // destination stays as it was.
            if (!ASession.Download(path, file, worker->Progress(), AErrorText))
                return false;
            // commit also reports a write that failed earlier, so its answer decides whether the
            // download is complete.
            if (!file.commit()) {
                AErrorText = file.errorString();
                return false;
            }
            return true;
        },
        AError, tr("Downloading %1").arg(QFileInfo(ASourceFilename).fileName()));
}

bool TMySFTPTreeView::UploadFromFile(
    const QString& ASourceFilename, const QString& ADestinationFilename, QString& AError)
{
    const QByteArray path = Remote(ADestinationFilename);
    TSFTPWorker* worker = FWorker.get();
    return FWorker->RunAndWait(
        [path, ASourceFilename, worker](TSftpSession& ASession, QString& AErrorText) {
            QFile file(ASourceFilename);
            if (!file.open(QIODevice::ReadOnly)) {
                AErrorText = file.errorString();
                return false;
            }
            // The remote file gets the local file's date. It is set after the upload, since
            // writing gives the file a new one, and only if the upload succeeded.
            const QDateTime stamp = QFileInfo(file).lastModified();
            return ASession.Upload(path, file, worker->Progress(), AErrorText)
                && ASession.SetModifiedDate(path, stamp, AErrorText);
        },
        AError, tr("Uploading %1").arg(QFileInfo(ASourceFilename).fileName()));
}

bool TMySFTPTreeView::UploadFromStream(
    const QString& AFilename, const QDateTime& ATimeStamp, QIODevice& AStream, QString& AError)
{
    // A sequential stream cannot be rewound and is read from where it stands; any other is sent
    // from its start.
    if (!AStream.isSequential())
        AStream.seek(0);
    // Read completely before the job is made, so the job never touches the caller's stream.
    auto bytes = std::make_shared<QByteArray>(AStream.readAll());
    const QByteArray path = Remote(AFilename);
    TSFTPWorker* worker = FWorker.get();
    return FWorker->RunAndWait(
        [path, bytes, ATimeStamp, worker](TSftpSession& ASession, QString& AErrorText) {
            QBuffer buffer(bytes.get());
            buffer.open(QIODevice::ReadOnly);
            return ASession.SaveBack(path, buffer, worker->Progress(), AErrorText)
                && ASession.SetModifiedDate(path, ATimeStamp, AErrorText);
        },
        AError, tr("Uploading %1").arg(QFileInfo(AFilename).fileName()));
}

// AName is the whole remote path, not a name below the selection. The tree is left as it is; the
// new folder shows when its level is listed again.
bool TMySFTPTreeView::MakeDirectory(const QString& AName, QString& AError)
{
    const QByteArray path = Remote(AName);
    return FWorker->RunAndWait(
        [path](TSftpSession& ASession, QString& AErrorText) { return ASession.MakeDir(path, AErrorText); }, AError);
}

bool TMySFTPTreeView::DeleteSelectedNode(QString& AError)
{
    const QModelIndex index = SelectedIndex();
    const QStandardItem* item = ItemOf(index);
    // Nothing selected counts as success, with nothing done.
    if (!item)
        return true;
    const bool folder = IsSelectedDirectory();
    const QByteArray path = Remote(item->data(FilePathRole).toString() + item->data(FilenameRole).toString());
    const bool ok = FWorker->RunAndWait(
        [path, folder](TSftpSession& ASession, QString& AErrorText) {
            return folder ? ASession.RemoveDir(path, AErrorText) : ASession.DeleteFile(path, AErrorText);
        },
        AError);
    // When the server refuses, the row stays, so the tree goes on showing what is there.
    if (!ok)
        return false;
    const QModelIndex parentIndex = index.parent();
    if (parentIndex.isValid())
        setCurrentIndex(parentIndex);
    FModel->removeRow(index.row(), parentIndex);
    return true;
}

// Checks the name, asks the user, renames on the server and only then changes the item. False
// means that the tree still shows the old name.
bool TMySFTPTreeView::RenameNode(const QModelIndex& AIndex, const QString& ANewName)
{
    QStandardItem* item = ItemOf(AIndex);
    if (!item)
        return false;
    TDirectoryPrompts& prompts = DirectoryPrompts();
    const QString name = ANewName.left(MaxNewNameLength);
    if (name.isEmpty()) {
        prompts.Beep();
        return false;
    }
    if (!IsValidNewName(name)) {
        prompts.Beep();
        prompts.ShowError(QStringLiteral("Error - Invalid Name: ") + name);
        return false;
    }
    const QString oldName = item->data(FilenameRole).toString();
    const QString folder = item->data(FilePathRole).toString();
    if (name == oldName)
        return false;
    if (!prompts.AskYesOrNo(QStringLiteral("Do you want to rename %1 to %2?").arg(oldName, name)))
        return false;
    setFocus();
    // Both paths share the same folder, so the move changes the name and never the place.
    const QByteArray from = Remote(folder + oldName), to = Remote(folder + name);
    QString error;
    if (!FWorker->RunAndWait(
            [from, to](TSftpSession& ASession, QString& AErrorText) { return ASession.Move(from, to, AErrorText); },
            error)) {
        prompts.ShowError(QStringLiteral("%1 rename failed").arg(oldName) + u'\n' + error);
        return false;
    }
    // The name is held three times: as shown text, as the part that builds remote paths, and as
    // sort key. All three must change together, or the tree would show one name and send another.
    // The row keeps its position until its level is sorted again.
    item->setText(name);
    item->setData(name, FilenameRole);
    item->setData(NaturalSortKey(name), SortKeyRole);
    if (item->data(FileTypeRole).toInt() == int(TMyFileType::ftDirectory) && item->data(ListedRole).toBool()) {
        // What was listed under the old name is listed again under the new one when opened.
        collapse(AIndex);
        // With the placeholder back and ListedRole false the folder is as it was before its first
        // opening, so the next expand lists it.
        item->removeRows(0, item->rowCount());
        item->appendRow(Placeholder());
        item->setData(false, ListedRole);
    }
    return true;
}

void TMySFTPTreeView::RenameSelectedNode()
{
    const QModelIndex index = SelectedIndex();
    if (index.isValid())
        edit(index);
}

void TMySFTPTreeView::CancelEdit()
{
    // Closed without a commit, so no rename is started.
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TMySFTPTreeView::RefreshSelectedPath()
{
    QModelIndex index = SelectedIndex();
    // A selected file stands for the folder that holds it. For a file at the top level, as with no
    // selection, the index is invalid and the whole root is listed again.
    if (index.isValid() && !IsSelectedDirectory())
        index = index.parent();
    // Must come before expand: it sets ListedRole, so the expanded signal that follows does not
    // list the folder a second time.
    ListFolder(index);
    if (index.isValid())
        expand(index);
}
