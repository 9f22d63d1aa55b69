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
    FBatches.clear();
    FLines.clear();
    FRoots.clear();
    endResetModel();
}

const TFindInFilesHit& TOutputTreeModel::Hit(std::uint32_t ALine) const
{
    const TLineRef& ref = FLines[ALine];
    return FBatches[ref.Batch].Hits[ref.Hit];
}

bool TOutputTreeModel::SameFile(std::uint32_t ALine, std::uint32_t AOther) const
{
    const TLineRef& a = FLines[ALine];
    const TLineRef& b = FLines[AOther];
    const TFindInFilesHits& batch = FBatches[a.Batch];
    if (a.Batch == b.Batch && batch.Hits[a.Hit].File == batch.Hits[b.Hit].File)
        return true;
    return batch.Filename(batch.Hits[a.Hit]) == Batch(AOther).Filename(Hit(AOther));
}

void TOutputTreeModel::AppendHits(TFindInFilesHits AHits)
{
    TFindInFilesHitList list;
    list.push_back(std::move(AHits));
    AppendHits(std::move(list));
}

void TOutputTreeModel::AppendHits(TFindInFilesHitList AHits)
{
    const auto firstLine = std::uint32_t(FLines.size());
    for (TFindInFilesHits& hits : AHits) {
        if (hits.empty())
            continue;
        const auto batchIndex = std::uint32_t(FBatches.size());
        FBatches.push_back(std::move(hits));
        const TFindInFilesHits& batch = FBatches.back();
        for (size_t i = 0; i < batch.Hits.size(); ++i) {
            const TFindInFilesHit& hit = batch.Hits[i];
            FLines.push_back({ batchIndex, std::uint32_t(i) });
            FWidestCaption = std::max(FWidestCaption, int(batch.Filename(hit).size() + hit.TextLength) + 16);
        }
    }
    const auto count = std::uint32_t(FLines.size());
    std::uint32_t i = firstLine;
    // Lines that continue the last file node go in first, in one insertion.
    if (Grouped && !FRoots.empty() && FRoots.back().Level == olFile && i < count) {
        TRoot& last = FRoots.back();
        const std::uint32_t lastChild = last.First + last.Count - 1;
        std::uint32_t end = i;
        while (end < count && IsResult(end) && SameFile(end, end == i ? lastChild : end - 1))
            ++end;
        if (end > i) {
            beginInsertRows(index(RootCount() - 1, 0), int(last.Count), int(last.Count + (end - i)) - 1);
            last.Count += end - i;
            endInsertRows();
            i = end;
        }
    }
    if (i >= count)
        return;
    // The rest become new root nodes, made whole before they are shown.
    std::vector<TRoot> roots;
    for (; i < count; ++i) {
        if (!Grouped || !IsResult(i)) {
            roots.push_back({ i, 0, std::uint8_t(IsResult(i) ? olResult : olMessage), Qt::Checked });
            continue;
        }
        if (roots.empty() || roots.back().Level != olFile || !SameFile(i, i - 1))
            roots.push_back({ i, 0, olFile, Qt::Checked });
        ++roots.back().Count;
    }
    const int first = RootCount();
    beginInsertRows(QModelIndex(), first, first + int(roots.size()) - 1);
    FRoots.insert(FRoots.end(), roots.begin(), roots.end());
    endInsertRows();
}

void TOutputTreeModel::AppendLines(const std::vector<TOutputRec>& ARecs)
{
    TFindInFilesHits hits;
    for (const TOutputRec& rec : ARecs)
        if (rec.Level == olMessage)
            hits.AddMessage(rec.Filename);
        else
            hits.AddStored(
                rec.Filename, rec.Line, rec.Character, int(rec.TextCharacter), rec.Text, rec.SearchString, rec.Length);
    AppendHits(std::move(hits));
}

const QString& TOutputTreeModel::RootFilename(int ARoot) const
{
    const TRoot& root = FRoots[size_t(ARoot)];
    return Batch(root.First).Filename(Hit(root.First));
}

TOutputRec TOutputTreeModel::LineRec(std::uint32_t ALine) const
{
    const TFindInFilesHits& batch = Batch(ALine);
    const TFindInFilesHit& hit = Hit(ALine);
    TOutputRec rec;
    if (hit.Line < 0) {
        rec.Level = olMessage;
        rec.Filename = batch.Text(hit).toString();
        return rec;
    }
    rec.Level = olResult;
    rec.Filename = batch.Filename(hit);
    rec.Line = hit.Line;
    rec.Character = hit.Character;
    rec.TextCharacter = std::uint32_t(hit.TextCharacter);
    rec.Text = batch.Text(hit).toString();
    rec.SearchString = batch.SearchString(hit);
    rec.Length = hit.Length;
    return rec;
}

TOutputRec TOutputTreeModel::RootRec(int ARoot) const
{
    const TRoot& root = FRoots[size_t(ARoot)];
    if (root.Level != olFile)
        return LineRec(root.First);
    TOutputRec rec;
    rec.Level = olFile;
    rec.Filename = RootFilename(ARoot);
    return rec;
}

TOutputRec TOutputTreeModel::ChildRec(int ARoot, int AChild) const
{
    return LineRec(FRoots[size_t(ARoot)].First + std::uint32_t(AChild));
}

TOutputRec TOutputTreeModel::RecOf(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return {};
    return IsRoot(AIndex) ? RootRec(AIndex.row()) : ChildRec(int(AIndex.internalId() - 1), AIndex.row());
}

int TOutputTreeModel::LineCount() const
{
    int count = 0;
    for (const TRoot& root : FRoots)
        count += root.Level == olResult ? 1 : int(root.Count);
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

QString TOutputTreeModel::Caption(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return {};
    const TOutputRec rec = RecOf(AIndex);
    switch (rec.Level) {
    case olFile:
        return QStringLiteral("%1 [%2]").arg(rec.Filename).arg(ChildCount(AIndex.row()));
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
    if (AColumn != 0 || ARow < 0 || ARow >= rowCount(AParent))
        return {};
    return createIndex(ARow, 0, AParent.isValid() ? quintptr(AParent.row()) + 1 : quintptr(0));
}

QModelIndex TOutputTreeModel::parent(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || IsRoot(AIndex))
        return {};
    return createIndex(int(AIndex.internalId() - 1), 0, quintptr(0));
}

int TOutputTreeModel::rowCount(const QModelIndex& AParent) const
{
    if (!AParent.isValid())
        return RootCount();
    if (AParent.column() > 0 || !IsRoot(AParent))
        return 0;
    return ChildCount(AParent.row());
}

int TOutputTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TOutputTreeModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return Caption(AIndex);
    case Qt::CheckStateRole:
        if (FShowCheckBoxes && IsRoot(AIndex) && RootLevel(AIndex.row()) != olMessage)
            return RootCheck(AIndex.row());
        return {};
    default:
        return {};
    }
}

bool TOutputTreeModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (!AIndex.isValid() || ARole != Qt::CheckStateRole || !IsRoot(AIndex) || RootLevel(AIndex.row()) == olMessage)
        return false;
    FRoots[size_t(AIndex.row())].Check = std::uint8_t(AValue.toInt());
    emit dataChanged(AIndex, AIndex, { Qt::CheckStateRole });
    return true;
}

Qt::ItemFlags TOutputTreeModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    const bool root = IsRoot(AIndex);
    // Messages are shown only: they cannot be selected, ticked or opened.
    if (root && RootLevel(AIndex.row()) == olMessage)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (FShowCheckBoxes && root)
        result |= Qt::ItemIsUserCheckable;
    return result;
}
