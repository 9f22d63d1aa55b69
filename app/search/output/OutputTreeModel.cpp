#include "app/search/output/OutputTreeModel.h"

#include <QFileInfo>

#include <algorithm>

TOutputTreeModel::TOutputTreeModel(QObject* AParent)
    : QAbstractItemModel(AParent)
{
}

TOutputTreeModel::~TOutputTreeModel() = default;

void TOutputTreeModel::SetShowCheckBoxes(bool AValue)
{
    if (FShowCheckBoxes == AValue)
        return;
    FShowCheckBoxes = AValue;
    if (!FRoots.empty())
        emit dataChanged(index(0, 0), index(RootCount() - 1, 0), { Qt::CheckStateRole });
}

void TOutputTreeModel::Clear()
{
    beginResetModel();
    FRoots.clear();
    endResetModel();
}

void TOutputTreeModel::AppendLines(std::vector<TOutputRec> ARecs)
{
    for (const TOutputRec& rec : ARecs)
        FWidestCaption = std::max(FWidestCaption, int(rec.Filename.size() + rec.Text.size()) + 16);
    size_t i = 0;
    // Lines that continue the last file node go in first, in one insertion.
    if (Grouped && !FRoots.empty()) {
        TNode* last = FRoots.back().get();
        size_t end = i;
        while (end < ARecs.size() && last->Rec.Level == olFile && ARecs[end].Level == olResult
            && ARecs[end].Filename == last->Rec.Filename)
            ++end;
        if (end > i) {
            const int first = int(last->Children.size());
            beginInsertRows(IndexOf(last), first, first + int(end - i) - 1);
            for (; i < end; ++i) {
                auto node = std::make_unique<TNode>();
                node->Rec = std::move(ARecs[i]);
                node->Parent = last;
                node->Row = int(last->Children.size());
                last->Children.push_back(std::move(node));
            }
            endInsertRows();
        }
    }
    if (i >= ARecs.size())
        return;
    // The rest become new root nodes, built whole before they are shown.
    std::vector<std::unique_ptr<TNode>> roots;
    for (; i < ARecs.size(); ++i) {
        TOutputRec& rec = ARecs[i];
        if (!Grouped || rec.Level == olMessage) {
            auto node = std::make_unique<TNode>();
            node->Rec = std::move(rec);
            roots.push_back(std::move(node));
            continue;
        }
        if (roots.empty() || roots.back()->Rec.Level != olFile || roots.back()->Rec.Filename != rec.Filename) {
            auto file = std::make_unique<TNode>();
            file->Rec.Level = olFile;
            file->Rec.Filename = rec.Filename;
            roots.push_back(std::move(file));
        }
        auto node = std::make_unique<TNode>();
        node->Rec = std::move(rec);
        node->Parent = roots.back().get();
        node->Row = int(roots.back()->Children.size());
        roots.back()->Children.push_back(std::move(node));
    }
    const int first = RootCount();
    beginInsertRows(QModelIndex(), first, first + int(roots.size()) - 1);
    for (auto& root : roots) {
        root->Row = int(FRoots.size());
        FRoots.push_back(std::move(root));
    }
    endInsertRows();
}

TOutputTreeModel::TNode* TOutputTreeModel::NodeOf(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? static_cast<TNode*>(AIndex.internalPointer()) : nullptr;
}

QModelIndex TOutputTreeModel::IndexOf(const TNode* ANode) const
{
    if (!ANode)
        return {};
    return createIndex(ANode->Row, 0, const_cast<TNode*>(ANode));
}

int TOutputTreeModel::LineCount() const
{
    int count = 0;
    for (const auto& root : FRoots)
        count += root->Rec.Level == olResult ? 1 : int(root->Children.size());
    return count;
}

QString TOutputTreeModel::Prefix(const TOutputRec& ARec) const
{
    const QString name = Grouped ? QFileInfo(ARec.Filename).fileName() : ARec.Filename;
    const int line = LineNumbersStartFrom + ARec.Line;
    if (ShowOnlyLineNumbers)
        return QStringLiteral("%1 (%2): ").arg(name).arg(line);
    return QStringLiteral("%1 (%2, %3): ").arg(name).arg(line).arg(ARec.Character);
}

QString TOutputTreeModel::Caption(const TNode* ANode) const
{
    const TOutputRec& rec = ANode->Rec;
    switch (rec.Level) {
    case olFile:
        return QStringLiteral("%1 [%2]").arg(rec.Filename).arg(ANode->Children.size());
    case olMessage:
        return rec.Filename;
    case olResult:
        break;
    }
    if (rec.SearchString.isEmpty()) {
        const int line = LineNumbersStartFrom + rec.Line;
        if (ShowOnlyLineNumbers)
            return QStringLiteral("%1 (%2): %3").arg(rec.Filename).arg(line).arg(rec.Text);
        return QStringLiteral("%1 (%2, %3): %4")
            .arg(QFileInfo(rec.Filename).fileName())
            .arg(line)
            .arg(rec.Character)
            .arg(rec.Text);
    }
    return Prefix(rec) + rec.Text;
}

QModelIndex TOutputTreeModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    if (AColumn != 0 || ARow < 0)
        return {};
    const TNode* parent = NodeOf(AParent);
    const auto& children = parent ? parent->Children : FRoots;
    if (ARow >= int(children.size()))
        return {};
    return createIndex(ARow, 0, children[size_t(ARow)].get());
}

QModelIndex TOutputTreeModel::parent(const QModelIndex& AIndex) const
{
    const TNode* node = NodeOf(AIndex);
    return node ? IndexOf(node->Parent) : QModelIndex();
}

int TOutputTreeModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.column() > 0)
        return 0;
    const TNode* parent = NodeOf(AParent);
    return int(parent ? parent->Children.size() : FRoots.size());
}

int TOutputTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TOutputTreeModel::data(const QModelIndex& AIndex, int ARole) const
{
    const TNode* node = NodeOf(AIndex);
    if (!node)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Caption(node);
    case Qt::CheckStateRole:
        if (FShowCheckBoxes && !node->Parent && node->Rec.Level != olMessage)
            return node->Check;
        return {};
    default:
        return {};
    }
}

bool TOutputTreeModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    TNode* node = NodeOf(AIndex);
    if (!node || ARole != Qt::CheckStateRole || node->Parent || node->Rec.Level == olMessage)
        return false;
    node->Check = Qt::CheckState(AValue.toInt());
    emit dataChanged(AIndex, AIndex, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags TOutputTreeModel::flags(const QModelIndex& AIndex) const
{
    const TNode* node = NodeOf(AIndex);
    if (!node)
        return Qt::NoItemFlags;
    // Messages are shown only: they cannot be selected, ticked or opened.
    if (node->Rec.Level == olMessage)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (FShowCheckBoxes && !node->Parent)
        result |= Qt::ItemIsUserCheckable;
    return result;
}
