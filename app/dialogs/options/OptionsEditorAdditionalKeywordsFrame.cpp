/*
 * Keeps pairs of a highlighter name and a keyword in a two-column tree and stores them in one ini
 * section, one numbered entry per row. GetData fills the tree through GetToolbarItems, and PutData
 * erases the section and writes the rows back in screen order. The tree items are the sole working
 * copy, so Add and Delete change nothing in the file until PutData runs. TKeywordGridDelegate
 * supplies the cell editors, and typed text reaches an item once its editor is committed. Loading
 * and storing both do nothing while AppParams.UseIni is off.
 */
#include "app/dialogs/options/OptionsEditorAdditionalKeywordsFrame.h"

#include "app/dialogs/options/OptionsListPage.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString KeywordsSection = QStringLiteral("AdditionalKeywords");
const QString ChangedSection = QStringLiteral("AdditionalKeywordsChanged");
// Joins both halves of a row in one ini value: "SQL@#/%&MERGE" splits into "SQL" and "MERGE". With
// another separator, values already stored would read back as keyword only.
const QString KeywordSeparator = QStringLiteral("@#/%&");

// The highlighter cell edits in a combo box that also takes typed names; the keyword
// cell in a line edit.
class TKeywordGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // Column 0 alone gets the combo box; the keyword column keeps the stock editor of the base
        // class.
        if (AIndex.column() != 0)
            return QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        auto* combo = new QComboBox(AParent);
        combo->setEditable(true);
        combo->setMaxVisibleItems(24);
        combo->addItem(AllHighlightersText());
        combo->addItems(OptionsContainer()->HighlighterStrings);
        return combo;
    }
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        // The text is set directly, not looked up in the list, so a stored name that the list
        // lacks is still shown and survives the next commit.
        if (auto* combo = qobject_cast<QComboBox*>(AEditor))
            combo->setEditText(AIndex.data().toString());
        else
            QStyledItemDelegate::setEditorData(AEditor, AIndex);
    }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(AEditor))
            AModel->setData(AIndex, combo->currentText());
        else
            QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
    }

protected:
    // Enter stores in the keyword cell and is ignored in the highlighter cell (its list
    // takes typed names); Up and Down store and go on editing the same column one row
    // up or down, unless the highlighter list is open.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        auto* editor = qobject_cast<QWidget*>(AObject);
        // Other events go to the base class, which also ends editing when the editor loses the
        // focus.
        if (!editor || AEvent->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(AObject, AEvent);
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (combo)
                return true;
            // The commit has to come first, because closing gives up the editor and the text in
            // it.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        const bool upOrDown = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (upOrDown && key->modifiers() == Qt::NoModifier && !(combo && combo->view()->isVisible())) {
            MoveEditing(editor, key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return QStyledItemDelegate::eventFilter(AObject, AEvent);
    }

private:
    // Commits and closes the open editor, then opens one in the same column of the neighbouring
    // row. The row is clamped, so the ends do not wrap: with five rows, Down on row 4 gives 5,
    // which becomes 4, and that row is edited again. The clamp needs at least one row, which an
    // open editor implies.
    void MoveEditing(QWidget* AEditor, int AStep) const
    {
        auto* tree = qobject_cast<QTreeWidget*>(parent());
        if (!tree)
            return;
        // Taken before the editor closes, so that the step counts from the cell being edited.
        const QModelIndex current = tree->currentIndex();
        emit const_cast<TKeywordGridDelegate*>(this)->commitData(AEditor);
        emit const_cast<TKeywordGridDelegate*>(this)->closeEditor(AEditor, QAbstractItemDelegate::NoHint);
        const int row = std::clamp(current.row() + AStep, 0, tree->topLevelItemCount() - 1);
        QTreeWidgetItem* item = tree->topLevelItem(row);
        if (!item)
            return;
        tree->setCurrentItem(item, current.column(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tree->editItem(item, current.column());
    }
};

QTreeWidgetItem* NewRow(const QString& AHighlighter, const QString& AKeyword)
{
    auto* item = new QTreeWidgetItem({ AHighlighter, AKeyword });
    // Tree items are not editable by default; without this flag no edit trigger would open an
    // editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

QString MainIniFilename()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

} // namespace

TOptionsEditorAdditionalKeywordsFrame::TOptionsEditorAdditionalKeywordsFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsEditorAdditionalKeywordsFrame"));
    SetFillsHost(true);
    FActionAdd = CreatePageAction(this, "ActionAdd", tr("Add"), tr("Add"));
    FActionDelete = CreatePageAction(this, "ActionDelete", tr("Delete"), tr("Delete selected item"));
    FClickrow = CreateCommandRow(this, { FActionAdd, FActionDelete });
    FTree = CreateListTree(this, { tr("Highlighter"), tr("Keyword") }, { 180, 263 });
    FTree->setRootIsDecorated(false);
    // The tree must be the delegate's parent, since MoveEditing finds it through parent().
    FTree->setItemDelegate(new TKeywordGridDelegate(FTree));
    // CurrentChanged opens an editor as soon as another cell becomes current, which is why Add
    // switches the triggers off while it selects its new row.
    FTree->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
        | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FClickrow);
    layout->addWidget(FTree, 1);

    connect(FActionAdd, &QAction::triggered, this, [this] { Add(); });
    connect(FActionDelete, &QAction::triggered, this, [this] { Delete(); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    Translate();
    UpdateActions();
}

void TOptionsEditorAdditionalKeywordsFrame::SplitValue(const QString& AValue, QString& AHighlighter, QString& AKeyword)
{
    const qsizetype separator = AValue.indexOf(KeywordSeparator);
    AHighlighter = separator < 0 ? QString() : AValue.left(separator);
    AKeyword = separator < 0 ? AValue : AValue.mid(separator + KeywordSeparator.size());
}

// The separator is written even for an empty highlighter. "@#/%&MERGE" then splits at position 0
// into an empty name and "MERGE", so SplitValue gets back what was joined.
QString TOptionsEditorAdditionalKeywordsFrame::JoinValue(const QString& AHighlighter, const QString& AKeyword)
{
    return AHighlighter + KeywordSeparator + AKeyword;
}

// Replaces the whole grid, unstored rows included, with the section's entries. With UseIni off it
// returns before clearing, so the grid stays as it is.
void TOptionsEditorAdditionalKeywordsFrame::GetToolbarItems()
{
    if (!AppParams.UseIni)
        return;
    QStringList lines;
    {
        TIniFile ini(MainIniFilename());
        ini.ReadSectionValues(KeywordsSection, lines);
    }
    FTree->clear();
    for (const QString& line : lines) {
        QString highlighter;
        QString keyword;
        // A line such as "0=SQL@#/%&MERGE" loses its key here. Only the first "=" counts, so a
        // keyword may contain more of them; a line without one gives -1 + 1 = 0 and is taken
        // whole.
        SplitValue(line.mid(line.indexOf(u'=') + 1), highlighter, keyword);
        FTree->addTopLevelItem(NewRow(highlighter, keyword));
    }
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect);
    // An empty section selects no row, so the Delete action is brought up to date here as well.
    UpdateActions();
}

void TOptionsEditorAdditionalKeywordsFrame::GetData()
{
    GetToolbarItems();
}

void TOptionsEditorAdditionalKeywordsFrame::PutData()
{
    if (!AppParams.UseIni)
        return;
    TIniFile ini(MainIniFilename());
    ini.WriteBoolean(ChangedSection, QStringLiteral("Changed"), true);
    // Entries are rewritten from key 0, so old ones must go first: after three rows shrink to two,
    // key "2" would otherwise stay and come back on the next load. The changed flag has its own
    // section and outlives the erase.
    ini.EraseSection(KeywordsSection);
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = FTree->topLevelItem(i);
        ini.WriteString(KeywordsSection, QString::number(i), JoinValue(row->text(0), row->text(1)));
    }
    ini.UpdateFile();
}

void TOptionsEditorAdditionalKeywordsFrame::UpdateActions()
{
    FActionDelete->setEnabled(!FTree->selectedItems().isEmpty());
}

// Puts the new row above the first selected one, or at the end when nothing is selected. With row
// 2 selected, the new row becomes row 2 and the old one row 3.
void TOptionsEditorAdditionalKeywordsFrame::Add()
{
    QTreeWidgetItem* row = NewRow(AllHighlightersText(), QString());
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    const int at = selected.isEmpty() ? FTree->topLevelItemCount() : FTree->indexOfTopLevelItem(selected.first());
    FTree->insertTopLevelItem(at, row);
    // Selecting the new row must not open its editor: the user clicks a cell for that.
    const auto triggers = FTree->editTriggers();
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
    FTree->setEditTriggers(triggers);
}

// Deleting a tree item also takes it out of its tree, so no separate removal is needed. The
// selection can change with it, hence the update afterwards.
void TOptionsEditorAdditionalKeywordsFrame::Delete()
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
    UpdateActions();
}
