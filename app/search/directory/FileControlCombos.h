#pragma once

#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include <functional>

class TMyFileTreeView;

// The mounted file systems; choosing one shows it in the linked tree.
class TMyDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMyDriveComboBox(QWidget* AParent = nullptr);

    QString Drive() const { return FDrive; }
    // Selects the file system that holds AValue (adding an item of its own when none
    // does) and tells the linked tree, unless AQuiet.
    void SetDrive(const QString& AValue, bool AQuiet = false);
    void SetFileTreeView(TMyFileTreeView* ATree);
    TMyFileTreeView* FileTreeView() const { return FFileTreeView; }
    void BuildDriveList();

    std::function<void()> OnChange; // after the user chose another item

private:
    int ItemOf(const QString& ADrive) const;
    void UserChanged(int AIndex);

    QString FDrive;
    QPointer<TMyFileTreeView> FFileTreeView;
};

// The file masks of a tree: items from the options' extension list, any text typed; the
// tree takes the text after a pause in typing.
class TMyFileTypeComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TMyFileTypeComboBox(QWidget* AParent = nullptr);

    // "*.*|*.c;*.h|..." : every piece ending with "|" becomes an item.
    void SetExtensions(const QString& AValue);
    QString FileType() const { return currentText(); }
    void SetFileType(const QString& AValue);
    void SetFileTreeView(TMyFileTreeView* ATree);
    TMyFileTreeView* FileTreeView() const { return FFileTreeView; }
    int FileTreeViewUpdateDelay() const { return FTimer.interval(); }
    void SetFileTreeViewUpdateDelay(int AValue) { FTimer.setInterval(AValue); }
    void ApplyNow(); // hands the text to the tree without waiting

private:
    QPointer<TMyFileTreeView> FFileTreeView;
    QTimer FTimer;
};
