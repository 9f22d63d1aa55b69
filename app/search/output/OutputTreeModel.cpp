/*
 * Holds the result lines in the batches they arrive in and builds a record only when a node is
 * asked for. Lines are numbered on through all batches, and a root node keeps little more than its
 * first line number and, for a file, how many lines follow under it. A file's children must
 * therefore be consecutive lines. AppendLines goes through AppendHits, which adds only at the end,
 * and Clear drops everything at once, so line numbers and root rows hold until then.
 */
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
    // Children carry no check box, so only the top level has to be painted again.
    if (!FRoots.empty())
        emit dataChanged(index(0, 0), index(RootCount() - 1, 0), { Qt::CheckStateRole });
}

void TOutputTreeModel::Clear()
{
    // Roots refer to lines by number, so batches, counters and roots must all go within one reset.
    beginResetModel();
    FBatches.clear();
    FBatchFirst.clear();
    FLineCount = 0;
    FLastBatch = 0;
    FRoots.clear();
    endResetModel();
}

namespace {

// A child's internal id names its root. Views hash indexes by row plus internal id, and
// the hash tables behind persistent indexes (every expanded node) bucket by the low bits:
// ids of consecutive roots would give a file's children near-equal hashes that pile into
// one cluster, making each new persistent index slower than the last. Multiplying by an
// odd constant spreads them and is undone by its inverse modulo 2^64.
constexpr quint64 IdSpread = 0x9E3779B97F4A7C15ull;

constexpr quint64 InverseOf(quint64 AOdd)
{
    quint64 inverse = AOdd; // right in the lowest 3 bits; each step doubles that
    // The number of right bits goes 3, 6, 12, 24, 48, 96, so five steps are needed to pass 64.
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - AOdd * inverse;
    return inverse;
}

constexpr quint64 IdUnspread = InverseOf(IdSpread);
// Stops the build if the constant is ever changed to an even number, which has no inverse.
static_assert(IdSpread * IdUnspread == 1);

quintptr ChildId(int ARoot)
{
    // The 1 is added because id 0 marks the root nodes themselves: without it, the children of
    // root 0 would pass for roots.
    return quintptr((quint64(ARoot) + 1) * IdSpread);
}

int RootOfChildId(quintptr AId)
{
    return int(quint64(AId) * IdUnspread - 1);
}

} // namespace

std::uint32_t TOutputTreeModel::BatchOf(std::uint32_t ALine) const
{
    const auto inLast = [&] {
        return FBatchFirst[FLastBatch] <= ALine
            && (FLastBatch + 1 == FBatchFirst.size() || ALine < FBatchFirst[FLastBatch + 1]);
    };
    if (FLastBatch < FBatchFirst.size() && inLast())
        return FLastBatch;
    // This may step past the last batch, so the size must be tested before inLast reads
    // FBatchFirst at that position.
    ++FLastBatch;
    if (FLastBatch < FBatchFirst.size() && inLast())
        return FLastBatch;
    FLastBatch
        = std::uint32_t(std::upper_bound(FBatchFirst.begin(), FBatchFirst.end(), ALine) - FBatchFirst.begin()) - 1;
    return FLastBatch;
}

const TFindInFilesHit& TOutputTreeModel::Hit(std::uint32_t ALine) const
{
    const std::uint32_t batch = BatchOf(ALine);
    return FBatches[batch].Hits[ALine - FBatchFirst[batch]];
}

namespace {

// Two lines of a tree, the second following the first.
struct TLinePlace {
    const TFindInFilesHits* Batch = nullptr;
    const TFindInFilesHit* Hit = nullptr;
};

bool SameFile(const TLinePlace& A, const TLinePlace& B)
{
    // The File values are compared only within one batch, as a shortcut; between batches the names
    // themselves decide.
    if (A.Batch == B.Batch && A.Hit->File == B.Hit->File)
        return true;
    return A.Batch->Filename(*A.Hit) == B.Batch->Filename(*B.Hit);
}

} // namespace

void TOutputTreeModel::AppendHits(TFindInFilesHits AHits)
{
    TFindInFilesHitList list;
    list.push_back(std::move(AHits));
    AppendHits(std::move(list));
}

// Works batch by batch over the new lines, with no record per line: a search hands over
// hundreds of thousands of them on the user-interface thread.
void TOutputTreeModel::AppendHits(TFindInFilesHitList AHits)
{
    const std::uint32_t firstLine = FLineCount;
    const size_t firstBatch = FBatches.size();
    for (TFindInFilesHits& hits : AHits) {
        // An empty batch would share its first line number with the next one, and BatchOf relies
        // on these numbers rising.
        if (hits.empty())
            continue;
        FBatchFirst.push_back(FLineCount);
        FLineCount += std::uint32_t(hits.size());
        FBatches.push_back(std::move(hits));
    }
    if (FLineCount == firstLine)
        return;
    // Lines that continue the last file node go in first, in one insertion; the rest
    // become new root nodes, made whole before they are shown.
    bool continuing = Grouped && !FRoots.empty() && FRoots.back().Level == olFile;
    std::uint32_t continued = 0;
    TLinePlace previous;
    if (continuing) {
        const std::uint32_t lastChild = FRoots.back().First + FRoots.back().Count - 1;
        // These pointers may be taken only now that the new batches are stored: FBatches growing
        // afterwards could move what they point to.
        previous = { &Batch(lastChild), &Hit(lastChild) };
    }
    std::vector<TRoot> roots;
    std::uint32_t line = firstLine;
    for (size_t b = firstBatch; b < FBatches.size(); ++b) {
        const TFindInFilesHits& batch = FBatches[b];
        for (const TFindInFilesHit& hit : batch.Hits) {
            const TLinePlace place { &batch, &hit };
            const bool result = hit.Line >= 0;
            FWidestCaption = std::max(FWidestCaption, int(batch.Filename(hit).size() + hit.TextLength) + 16);
            // Once a line breaks the sequence, continuing stays false, because later lines no
            // longer follow directly on the old node's. With three lines already under file a, new
            // lines of a, a, b, a add two children to the old node and make new nodes for b and a.
            if (continuing && result && SameFile(previous, place))
                ++continued;
            else {
                continuing = false;
                // These nodes stand for a single line and keep a Count of 0, which LineCount
                // relies on.
                if (!Grouped || !result)
                    roots.push_back({ line, 0, std::uint8_t(result ? olResult : olMessage), Qt::Checked });
                else {
                    // A message between two lines of the same file also starts a new file node,
                    // since the message takes a line number of its own.
                    if (roots.empty() || roots.back().Level != olFile || !SameFile(previous, place))
                        roots.push_back({ line, 0, olFile, Qt::Checked });
                    ++roots.back().Count;
                }
            }
            previous = place;
            ++line;
        }
    }
    if (continued > 0) {
        TRoot& last = FRoots.back();
        // The new roots are not in yet, so the last root is still the file being continued. Three
        // old children and two new ones announce rows 3 to 4, and Count may grow only after that.
        beginInsertRows(index(RootCount() - 1, 0), int(last.Count), int(last.Count + continued) - 1);
        last.Count += continued;
        endInsertRows();
    }
    if (roots.empty())
        return;
    const int first = RootCount();
    beginInsertRows(QModelIndex(), first, first + int(roots.size()) - 1);
    FRoots.insert(FRoots.end(), roots.begin(), roots.end());
    endInsertRows();
}

void TOutputTreeModel::AppendLines(const std::vector<TOutputRec>& ARecs)
{
    // Records must be results or messages, since AppendHits makes the file nodes itself. A message
    // carries its text in Filename, here as in LineRec.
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
    // A negative line number marks a message.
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
    return IsRoot(AIndex) ? RootRec(AIndex.row()) : ChildRec(RootOfChildId(AIndex.internalId()), AIndex.row());
}

int TOutputTreeModel::LineCount() const
{
    int count = 0;
    // A single result counts as 1, a file as its children, and a message as nothing because its
    // Count is 0.
    for (const TRoot& root : FRoots)
        count += root.Level == olResult ? 1 : int(root.Count);
    return count;
}

QString TOutputTreeModel::Prefix(const TOutputRec& ARec) const
{
    // Grouped lines stand under a node that shows the full name, so the bare file name is enough
    // here.
    const QString name = Grouped ? QFileInfo(ARec.Filename).fileName() : ARec.Filename;
    // Only the line number is shifted for display: a stored 9 shows as 10 when numbering starts
    // from 1. The character is shown as stored.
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
    // rowCount gives 0 for a child node, so this test also keeps the tree at two levels.
    if (AColumn != 0 || ARow < 0 || ARow >= rowCount(AParent))
        return {};
    // A child's id holds the row of its root, not its own. Roots are added only at the end, so
    // that row stays right until Clear.
    return createIndex(ARow, 0, AParent.isValid() ? ChildId(AParent.row()) : quintptr(0));
}

QModelIndex TOutputTreeModel::parent(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || IsRoot(AIndex))
        return {};
    return createIndex(RootOfChildId(AIndex.internalId()), 0, quintptr(0));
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
    // The tick is taken even while the check boxes are hidden, and shows once they are switched
    // on.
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
