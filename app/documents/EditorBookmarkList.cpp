// The bookmark list beside a tab's editor: built and removed on demand, placed left or
// right of the editor in one splitter, its items collected from the editor's bookmarks,
// filtered by colour and text and sorted by the option.

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QListView>
#include <QSplitter>
#include <QStringListModel>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int FirstFilterImage = 9; // the five colour images of the filter buttons: 9 to 13
constexpr int FilterImageCount = 5;

int ScaleToSkin(int APixels)
{
    return SkinManager()->ScaleInt(APixels);
}

// Upper case by the invariant rules, the same for every user's locale.
QString InvariantUpper(const QString& AText)
{
    return AText.toUpper();
}

void SortItems(QList<TBookmarkListItem>& AItems, int ASortBy)
{
    switch (ASortBy) {
    case 0:
        std::sort(AItems.begin(), AItems.end(), [](const TBookmarkListItem& A, const TBookmarkListItem& B) {
            return A.ImageIndex != B.ImageIndex ? A.ImageIndex < B.ImageIndex : A.Line < B.Line;
        });
        break;
    case 1:
        std::sort(AItems.begin(), AItems.end(),
            [](const TBookmarkListItem& A, const TBookmarkListItem& B) { return A.Line < B.Line; });
        break;
    default:
        // Ordinal: by UTF-16 code units, case-sensitive.
        std::sort(AItems.begin(), AItems.end(),
            [](const TBookmarkListItem& A, const TBookmarkListItem& B) { return A.Text < B.Text; });
        break;
    }
}

} // namespace

void TEditor::CreateBookmarkList(TsTabSheet* ATabSheet, bool ASuspendRedraw)
{
    if (!ATabSheet || !ATabSheet->FEditor || ATabSheet->FBookmarkListPanel)
        return;
    QWidget* content = ATabSheet->PanelContent();
    if (ASuspendRedraw)
        content->setUpdatesEnabled(false);
    const TOptionsContainer* o = OptionsContainer();
    TInkory* editor = ATabSheet->FEditor;
    ATabSheet->FBookmarkListBoxFilter.clear();

    // The editor goes into a splitter with the list, where the editor stood.
    auto* layout = qobject_cast<QBoxLayout*>(content->layout());
    const int at = layout ? layout->indexOf(editor) : -1;
    auto* splitter = new QSplitter(Qt::Horizontal, content);
    splitter->setObjectName(QStringLiteral("SplitterBookmarkListBox"));
    splitter->setHandleWidth(qMax(1, o->SplitterSize()));
    splitter->setChildrenCollapsible(false);
    if (layout)
        layout->insertWidget(at < 0 ? 0 : at, splitter, 1);
    ATabSheet->FSplitterBookmarkListBox = splitter;

    auto* panel = new QWidget(splitter);
    panel->setObjectName(QStringLiteral("BookmarkListPanel"));
    panel->setMinimumSize(30, 30);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ATabSheet->FBookmarkListPanel = panel;

    auto* list = new QListView(panel);
    list->setObjectName(QStringLiteral("BookmarkListBox"));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    ATabSheet->FBookmarkListModel = new QStringListModel(list);
    list->setModel(ATabSheet->FBookmarkListModel);
    QObject::connect(list, &QListView::clicked, list, [this] { BookmarkListBoxClick(); });
    ATabSheet->FBookmarkListBox = list;
    column->addWidget(list, 1);

    auto* filterBar = new QWidget(panel);
    filterBar->setObjectName(QStringLiteral("BookmarkListFilterPanel"));
    auto* row = new QHBoxLayout(filterBar);
    row->setContentsMargins(0, 3, 0, 0);
    row->setSpacing(2);
    auto* filter = new QComboBox(filterBar);
    filter->setObjectName(QStringLiteral("ComboBoxBookmarkListFilter"));
    filter->setEditable(true);
    filter->setInsertPolicy(QComboBox::InsertAtTop);
    filter->setMinimumWidth(ScaleToSkin(100));
    QObject::connect(filter, &QComboBox::editTextChanged, filter, [this, ATabSheet] { UpdateBookmarkList(ATabSheet); });
    ATabSheet->FComboBoxBookmarkListFilter = filter;
    row->addWidget(filter, 1);
    const TImageList& images = DataModuleImages()->ImageListBookmarks100;
    for (int i = 0; i < FilterImageCount; ++i) {
        auto* button = new QToolButton(filterBar);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(images.Icon(FirstFilterImage + i));
        button->setProperty("ImageIndex", FirstFilterImage + i);
        button->setFixedWidth(ScaleToSkin(23));
        QObject::connect(button, &QToolButton::clicked, button, [this, button] { BookmarkListFilterButtonExecute(button); });
        ATabSheet->FBookmarkListFilterButtons.append(button);
        row->addWidget(button);
    }
    ATabSheet->FBookmarkListFilterPanel = filterBar;
    column->addWidget(filterBar);

    splitter->addWidget(editor);
    AlignBookmarkList(ATabSheet);
    UpdateBookmarkList(ATabSheet);
    if (ASuspendRedraw)
        content->setUpdatesEnabled(true);
}

void TEditor::AlignBookmarkList(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FBookmarkListPanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    QSplitter* splitter = ATabSheet->FSplitterBookmarkListBox;
    QWidget* panel = ATabSheet->FBookmarkListPanel;
    const bool right = o->BookmarkListAlign() != 0;
    splitter->insertWidget(right ? 1 : 0, panel);
    const int width = ScaleToSkin(o->BookmarkListWidth());
    const int total = qMax(splitter->width(), width + 100);
    splitter->setSizes(right ? QList<int> { total - width, width } : QList<int> { width, total - width });
    splitter->setStretchFactor(splitter->indexOf(ATabSheet->FEditor), 1);
    splitter->setStretchFactor(splitter->indexOf(panel), 0);
    ATabSheet->FBookmarkListBox->setFrameShape(o->HighlightActiveTabFiles() ? QFrame::NoFrame : QFrame::StyledPanel);
    ATabSheet->FBookmarkListFilterPanel->setVisible(o->BookmarkListShowFilters());
    panel->show();
}

void TEditor::ShowBookmarkList(TsTabSheet* ATabSheet, bool AShow)
{
    if (!ATabSheet || !ATabSheet->FEditor)
        return;
    if (!AShow) {
        RemoveBookmarkList(ATabSheet);
        return;
    }
    if (!ATabSheet->FBookmarkListPanel)
        CreateBookmarkList(ATabSheet, true);
    else
        AlignBookmarkList(ATabSheet);
}

void TEditor::RemoveBookmarkList(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FBookmarkListPanel)
        return;
    QWidget* content = ATabSheet->PanelContent();
    content->setUpdatesEnabled(false);
    // The editor goes back where the splitter stood.
    QSplitter* splitter = ATabSheet->FSplitterBookmarkListBox;
    auto* layout = qobject_cast<QBoxLayout*>(content->layout());
    if (layout && ATabSheet->FEditor) {
        const int at = layout->indexOf(splitter);
        ATabSheet->FEditor->setParent(content);
        layout->insertWidget(at < 0 ? 0 : at, ATabSheet->FEditor, 1);
        ATabSheet->FEditor->show();
    }
    delete splitter; // with the panel, the list and the filter bar
    ATabSheet->FSplitterBookmarkListBox = nullptr;
    ATabSheet->FBookmarkListPanel = nullptr;
    ATabSheet->FBookmarkListBox = nullptr;
    ATabSheet->FBookmarkListModel = nullptr;
    ATabSheet->FBookmarkListFilterPanel = nullptr;
    ATabSheet->FComboBoxBookmarkListFilter = nullptr;
    ATabSheet->FBookmarkListFilterButtons.clear();
    ATabSheet->FBookmarkListBoxFilter.clear();
    ATabSheet->FBookmarkListItems.clear();
    ATabSheet->FBookmarkListMaxLineNumber = 0;
    content->setUpdatesEnabled(true);
}

void TEditor::UpdateBookmarkList(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FEditor || !ATabSheet->FBookmarkListBox)
        return;
    TInkory* editor = ATabSheet->FEditor;
    QList<TBookmarkListItem>& items = ATabSheet->FBookmarkListItems;
    items.clear();
    const QString filter = ATabSheet->FComboBoxBookmarkListFilter
        ? InvariantUpper(ATabSheet->FComboBoxBookmarkListFilter->currentText())
        : QString();
    const QList<int>& colours = ATabSheet->FBookmarkListBoxFilter;
    const TInkoryMarkList* bookmarks = editor->Bookmarks();
    TInkoryLines* lines = editor->Lines();
    for (int i = 0; i < bookmarks->Count(); ++i) {
        const TInkoryMark* mark = bookmarks->Items(i);
        if (!colours.isEmpty() && !colours.contains(mark->ImageIndex))
            continue;
        const QString text = mark->Line >= 0 && mark->Line < lines->Count() ? lines->Strings(mark->Line) : QString();
        if (!filter.isEmpty() && !InvariantUpper(text).contains(filter))
            continue;
        items.append({ mark->Line, mark->Char, mark->ImageIndex, text });
    }
    int maxLine = 0;
    for (const TBookmarkListItem& item : items)
        maxLine = qMax(maxLine, item.Line);
    ATabSheet->FBookmarkListMaxLineNumber = maxLine;
    SortItems(items, OptionsContainer()->BookmarkListSortBy());
    QStringList rows;
    rows.reserve(items.size());
    const int digits = int(QString::number(maxLine + 1).size());
    for (const TBookmarkListItem& item : items)
        rows.append(QStringLiteral("%1  %2").arg(item.Line + 1, digits).arg(item.Text.trimmed()));
    ATabSheet->FBookmarkListModel->setStringList(rows);
}

void TEditor::BookmarkListFilterButtonExecute(QToolButton* AButton)
{
    TsTabSheet* page = GetActivePage();
    if (!page || !AButton)
        return;
    const int image = AButton->property("ImageIndex").toInt();
    if (page->FBookmarkListBoxFilter.contains(image))
        page->FBookmarkListBoxFilter.removeAll(image);
    else
        page->FBookmarkListBoxFilter.append(image);
    UpdateBookmarkList(page);
}

void TEditor::BookmarkListBoxClick()
{
    TsTabSheet* page = GetActivePage();
    TInkory* editor = GetFocusedEditor();
    if (!page || !page->FBookmarkListBox || !editor)
        return;
    const int row = page->FBookmarkListBox->currentIndex().row();
    if (row < 0 || row >= page->FBookmarkListItems.size())
        return;
    const TBookmarkListItem& item = page->FBookmarkListItems[row];
    editor->GoToLineAndSetPosition(item.Line, item.Char, rpMiddle);
    editor->setFocus();
}

bool TEditor::ToggleBookmarkList()
{
    TsTabSheet* page = GetActivePage();
    if (!page)
        return false;
    if (page->FBookmarkListPanel)
        RemoveBookmarkList(page);
    else
        CreateBookmarkList(page, true);
    return page->FBookmarkListPanel != nullptr;
}

bool TEditor::BookmarkListVisible() const
{
    const TsTabSheet* page = GetActivePage();
    return page && page->FBookmarkListPanel && !page->FBookmarkListPanel->isHidden();
}
