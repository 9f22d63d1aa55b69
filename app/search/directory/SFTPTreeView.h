#pragma once

#include "app/foundation/controls/LookTreeView.h"
#include "app/search/directory/FileTreeNode.h"
#include "platform/sftp/SftpSession.h"

#include <QDateTime>
#include <QStandardItemModel>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class TSFTPWorker;

// The folder tree of an SFTP tab. Its connection lives on a worker thread of its own;
// folders list on first expansion, in batches. Remote paths use "/" and end with "/"
// for folders; names are the server's UTF-8.
class TMySFTPTreeView : public TLookTreeView {
    Q_OBJECT
public:
    enum TRole { FileTypeRole = Qt::UserRole + 1, FilePathRole, FilenameRole, ListedRole, SortKeyRole };

    explicit TMySFTPTreeView(QWidget* AParent = nullptr);
    ~TMySFTPTreeView() override;

    // Connects (on the worker) and lists the root, or the login folder when it is empty.
    void OpenPath(const QString& AServer, int APort, const QString& ARootDirectory, const QString& AUsername,
        const QString& APassword, bool ASavePassword, const QString& APrivateKeyFile, bool AShowOutput);
    bool Connecting() const { return FConnecting; }
    bool ConnectedOk() const { return FConnected; }

    QString HostName() const { return FHostName; }
    int Port() const { return FPort; }
    QString UserName() const { return FUserName; }
    QString RootDirectory() const { return FRootDirectory; }
    QString PrivateKeyFile() const { return FPrivateKeyFile; }
    bool SavePassword() const { return FSavePassword; }
    bool ShowOutput() const { return FShowOutput; }
    QString Password() const { return FSavePassword ? FPassword : QString(); } // what may be stored
    QString PasswordInMemory() const { return FPassword; }

    QString SelectedPath() const;
    QString SelectedFile() const;
    bool IsSelectedDirectory() const;

    std::unique_ptr<QIODevice> DownloadSelectedFileToStream(QString& AError);
    bool DownloadToFile(const QString& ASourceFilename, const QString& ADestinationFilename, QString& AError);
    bool UploadFromFile(const QString& ASourceFilename, const QString& ADestinationFilename, QString& AError);
    // Saves AStream over AFilename (through a temporary file) and sets its time.
    bool UploadFromStream(const QString& AFilename, const QDateTime& ATimeStamp, QIODevice& AStream, QString& AError);
    bool MakeDirectory(const QString& AName, QString& AError);
    bool DeleteSelectedNode(QString& AError);
    bool RenameNode(const QModelIndex& AIndex, const QString& ANewName);
    void RenameSelectedNode();
    void CancelEdit();
    void RefreshSelectedPath();
    void ListFolder(const QModelIndex& AIndex); // lists (again) the folder item, or the top level

    QStandardItemModel* Model() const { return FModel; }
    bool IsListing() const { return FListing > 0; }
    bool Editing() const { return state() == QAbstractItemView::EditingState; }

    std::function<void(const QString&)> OnMessage; // log lines, when ShowOutput
    std::function<void(const QString&)> OnError; // a failure of a call made in the background

signals:
    void Activated();
    void Clicked();
    void Listed(); // a listing completed

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    struct TNamedEntry {
        TSftpEntry Entry;
        QString Name; // the last path component
        QByteArray SortKey;
        int Arrival; // the entry's position in its listing
    };
    // The keys of one listing in the order they arrived and, once it is complete, the sorted
    // place of each: worked out on the session's thread, so that the window sorts a large
    // level by comparing numbers. Used by one thread at a time, the session's until the
    // listing ends.
    struct TListingOrder {
        std::vector<std::pair<bool, QByteArray>> Keys; // folder, sort key
        std::vector<int> Places; // by arrival
        int Add(bool AFolder, const QByteArray& AKey); // the entry's arrival
        void Finish();
    };
    // A listed batch with its shown names and sort keys; "." and ".." left out.
    struct TNamedBatch {
        TNamedBatch(std::vector<TSftpEntry>&& AEntries, TListingOrder& AOrder);
        std::vector<TNamedEntry> Entries;
    };
    // Runs on the session's thread: lists AFolder into the level of AParent (or the top).
    void ListOnSession(TSftpSession& ASession, const QString& AFolder, const QPersistentModelIndex& AParent, bool ATop,
        quint64 AGeneration, quint64 AListing, TListingOrder& AOrder, QString& AError);
    void AddEntries(const QModelIndex& AParent, const QString& AFolder, quint64 AListing, TNamedBatch&& ABatch);
    void FinishListing(const QPersistentModelIndex& AParent, bool ATop, quint64 AListing, const TListingOrder& AOrder,
        const QString& AError);
    void SortLevel(QStandardItem* AOwner, const TListingOrder& AOrder);
    // Sorting a level in place leaves each row's remembered position where it arrived,
    // and the item model then searches for every row from there when the level goes:
    // closing the tab or listing the folder again took time growing with the square of
    // the level's size (35 ms for 10,000 entries). Taken out and put back in order, each
    // row knows its place; open folders, the current row, the selection and the scroll
    // position are put back. False (nothing done) when that cannot be done safely.
    bool PutLevelInOrder(QStandardItem* AOwner);
    quint64& ListingOf(QStandardItem* AOwner); // the listing whose answers count for the level
    QStandardItem* ItemOf(const QModelIndex& AIndex) const;
    QModelIndex SelectedIndex() const;
    static QByteArray Remote(const QString& APath) { return APath.toUtf8(); }

    QStandardItemModel* FModel;
    std::unique_ptr<TSFTPWorker> FWorker;
    QString FHostName;
    int FPort = 22;
    QString FUserName;
    QString FPassword;
    QString FRootDirectory;
    QString FPrivateKeyFile;
    bool FSavePassword = false;
    bool FShowOutput = false;
    bool FConnecting = false;
    bool FConnected = false;
    int FListing = 0;
    quint64 FGeneration = 0; // answers of an earlier connection are dropped
    quint64 FNextListing = 0;
    quint64 FTopListing = 0;
};

// The known-hosts file of the program (never the user's own).
QString KnownHostsFilename();
