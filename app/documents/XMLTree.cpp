/*
 * Scans XML text into a node tree and shows it in a tree view. LoadFromXML hands the text to
 * ScanXMLTree, passes the returned root to the model and opens the first row. The model owns the
 * nodes and its indexes carry plain node pointers, so a pointer taken from an index or from
 * SelectedNode is good only until the next SetRoot. The root itself is never a row: an invalid
 * index stands for it, and its children are the top-level rows.
 */
#include "app/documents/XMLTree.h"

#include "app/foundation/controls/MyProgressBar.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"

#include <QHeaderView>
#include <QScopeGuard>

TXMLTreeModel::TXMLTreeModel(QObject* AParent)
    : QAbstractItemModel(AParent)
    , FRoot(std::make_unique<TXMLTreeNode>())
{
}

TXMLTreeModel::~TXMLTreeModel() = default;

void TXMLTreeModel::SetRoot(std::unique_ptr<TXMLTreeNode> ARoot)
{
    beginResetModel();
    // The old nodes are freed here while indexes still point at them, so this line must stay
    // inside the reset. A null ARoot becomes an empty root, which keeps FRoot non-null for
    // NodeOrRoot and its callers.
    FRoot = ARoot ? std::move(ARoot) : std::make_unique<TXMLTreeNode>();
    endResetModel();
}

void TXMLTreeModel::SetShowChildCount(bool AValue)
{
    if (AValue == FShowChildCount)
        return;
    beginResetModel();
    FShowChildCount = AValue;
    endResetModel();
}

const TXMLTreeNode* TXMLTreeModel::Node(const QModelIndex& AIndex)
{
    return AIndex.isValid() ? static_cast<const TXMLTreeNode*>(AIndex.internalPointer()) : nullptr;
}

const TXMLTreeNode* TXMLTreeModel::NodeOrRoot(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? Node(AIndex) : FRoot.get();
}

QModelIndex TXMLTreeModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const TXMLTreeNode* parent = NodeOrRoot(AParent);
    if (AColumn != 0 || ARow < 0 || std::size_t(ARow) >= parent->Children.size())
        return QModelIndex();
    return createIndex(ARow, 0, parent->Children[std::size_t(ARow)].get());
}

QModelIndex TXMLTreeModel::parent(const QModelIndex& AChild) const
{
    const TXMLTreeNode* node = Node(AChild);
    // A top-level node reports no parent; otherwise the hidden root would turn up as an index.
    if (!node || !node->Parent || node->Parent == FRoot.get())
        return QModelIndex();
    return createIndex(node->Parent->Row(), 0, node->Parent);
}

int TXMLTreeModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.column() > 0)
        return 0;
    return int(NodeOrRoot(AParent)->Children.size());
}

int TXMLTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TXMLTreeModel::data(const QModelIndex& AIndex, int ARole) const
{
    const TXMLTreeNode* node = Node(AIndex);
    if (!node)
        return QVariant();
    if (ARole == Qt::DisplayRole) {
        // arg fills the literal before the name is joined on, so a %1 inside a name stays as it
        // is. Attributes and comments count as children too: an element with two attributes and
        // one child element ends in [3].
        if (FShowChildCount && !node->Children.empty())
            return node->Data.NodeName + QStringLiteral(" [%1]").arg(node->Children.size());
        return node->Data.NodeName;
    }
    if (ARole == NodeTypeRole)
        return int(node->Data.NodeType);
    return QVariant();
}

TXMLTree::TXMLTree(QWidget* AParent)
    : TLookTreeView(AParent)
    , FModel(new TXMLTreeModel(this))
{
    setModel(FModel);
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIndentation(20);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    setMouseTracking(true); // hot tracking
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

const TXMLTreeNode* TXMLTree::SelectedNode() const
{
    return TXMLTreeModel::Node(currentIndex());
}

void TXMLTree::LoadFromXML(const QString& AXML)
{
    setUpdatesEnabled(false);
    // Runs on every way out, also when the scan throws, so the view cannot be left with updates
    // off.
    auto finish = qScopeGuard([this] {
        if (ProgressBar)
            ProgressBar->Hide();
        setUpdatesEnabled(true);
        if (Editor)
            Editor->MoveCaretToBeginning();
    });
    // CR LF is in both counts, so each pair is taken off once: a, CR LF, b, LF, c gives 2 + 1 - 1
    // + 1 = 3 lines.
    if (ProgressBar)
        ProgressBar->Show(AXML.count(u'\n') + AXML.count(u'\r') - AXML.count(QLatin1String("\r\n")) + 1);
    TMyProgressBar* progress = ProgressBar;
    FModel->SetShowChildCount(OptionsContainer()->XMLTreeShowNodeChildCount());
    FModel->SetRoot(ScanXMLTree(AXML, [progress] {
        if (progress)
            progress->StepIt();
    }));
    if (FModel->rowCount() > 0)
        expand(FModel->index(0, 0));
}
