#pragma once

#include "app/documents/XMLTreeScanner.h"
#include "app/foundation/controls/LookTreeView.h"

#include <QAbstractItemModel>

#include <memory>

class TCustomInkory;
class TMyProgressBar;

// The nodes of one scan as an item model; display text is the node's name, with its
// number of children in brackets when AShowChildCount is on.
class TXMLTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TXMLTreeModel(QObject* AParent = nullptr);
    ~TXMLTreeModel() override;

    void SetRoot(std::unique_ptr<TXMLTreeNode> ARoot);
    void SetShowChildCount(bool AValue);
    const TXMLTreeNode* Root() const { return FRoot.get(); }
    static const TXMLTreeNode* Node(const QModelIndex& AIndex);

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

    static constexpr int NodeTypeRole = Qt::UserRole + 1;

private:
    const TXMLTreeNode* NodeOrRoot(const QModelIndex& AIndex) const;

    std::unique_ptr<TXMLTreeNode> FRoot;
    bool FShowChildCount = true;
};

// The structure tree shown beside an XML document. It holds no state beyond the nodes of
// the last load. The creator sets Editor (whose caret goes to the beginning after a
// load) and ProgressBar (stepped per line) before the first load.
class TXMLTree : public TLookTreeView {
    Q_OBJECT
public:
    explicit TXMLTree(QWidget* AParent = nullptr);

    void LoadFromXML(const QString& AXML);
    TXMLTreeModel* Model() const { return FModel; }
    const TXMLTreeNode* SelectedNode() const;

    TCustomInkory* Editor = nullptr;
    TMyProgressBar* ProgressBar = nullptr;
    std::function<void()> OnClick;

private:
    TXMLTreeModel* FModel;
};
