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
#include "inkory/core/options/InkoryColors.h"

#include "platform/runtime/Color.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int FilterPause = 300; // ms of no typing before the filter applies
// The same numbers serve as icon indexes in the image list and as the colour values compared with
// a mark's ImageIndex, so button 0 stands for image 9 and button 4 for image 13.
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

// Orders by one of three keys: 0 by image then line, 1 by line, any other value by text. With key
// 0, the (image, line) pairs (2, 5), (1, 9), (1, 3) come out as (1, 3), (1, 9), (2, 5). Items that
// compare equal may end up in either order, because std::sort is not stable.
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

// Rows drawn from the tab's bookmark items rather than from the model's text.
class TBookmarkListDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps plain pointers and owns neither object. It is made as a child of the list
    // view and goes away with it.
    TBookmarkListDelegate(const TEditor* AEditor, TsTabSheet* ATabSheet, QObject* AParent)
        : QStyledItemDelegate(AParent)
        , FEditor(AEditor)
        , FTabSheet(ATabSheet)
    {
    }
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The row number is used as an index into the tab's FBookmarkListItems, so the model's
        // rows and the items must stay in the same order and number.
        FEditor->BookmarkListBoxDrawItem(
            APainter, AOption.rect, AOption.state & QStyle::State_Selected, AOption.widget, FTabSheet, AIndex.row());
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        // The icon is drawn one pixel below the top of the row, and the 2 leaves the same space
        // under it: an icon 16 high needs a row of at least 18.
        size.setHeight(qMax(size.height(), DataModuleImages()->ImageListBookmarks->Height() + 2));
        return size;
    }

private:
    const TEditor* FEditor;
    TsTabSheet* FTabSheet;
};

// Reports the release of the list's splitter handle: the width is kept only then, not
// on every step of the drag.
class TSplitterReleaseFilter : public QObject {
public:
    TSplitterReleaseFilter(QObject* AParent, std::function<void()> AReleased)
        : QObject(AParent)
        , FReleased(std::move(AReleased))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        // The callback runs on the release of any mouse button, whether or not the handle was
        // moved.
        if (AEvent->type() == QEvent::MouseButtonRelease)
            FReleased();
        // False passes the event on, so the handle still gets the release and can end its own
        // drag.
        return false;
    }

private:
    std::function<void()> FReleased;
};

// Enter keeps the filter text among the box's items (once).
class TFilterEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // The box is found as this object's parent, not as the watched object, because the same
        // filter is also installed on the box's line edit.
        auto* box = qobject_cast<QComboBox*>(parent());
        if (box && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QString text = box->currentText();
            if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                box->insertItem(0, text);
            // Enter is consumed here even when nothing was added, so neither the box nor its line
            // edit handles it as well.
            return true;
        }
        Q_UNUSED(AWatched);
        return false;
    }
};

} // namespace

// Builds the splitter in the editor's place, then the panel with list and filter bar, moves the
// editor in, and leaves order, widths and rows to AlignBookmarkList and UpdateBookmarkList. A tab
// that already has a panel is left as it is, so a second call does not build a second list.
void TEditor::CreateBookmarkList(TsTabSheet* ATabSheet, bool ASuspendRedraw)
{
    if (!ATabSheet || !ATabSheet->FEditor || ATabSheet->FBookmarkListPanel)
        return;
    QWidget* content = ATabSheet->PanelContent();
    // Painting stops while the editor changes its parent, so the half-built stages are not seen.
    // It is turned on again at the end.
    if (ASuspendRedraw)
        content->setUpdatesEnabled(false);
    const TOptionsContainer* o = OptionsContainer();
    TInkory* editor = ATabSheet->FEditor;
    // A new list starts with no colour chosen, which matches the unchecked buttons made below.
    ATabSheet->FBookmarkListBoxFilter.clear();

    // The editor goes into a splitter with the list, where the editor stood.
    auto* layout = qobject_cast<QBoxLayout*>(content->layout());
    // The position has to be read before the splitter is inserted. With the editor at index 1, the
    // splitter goes to 1 and the editor moves to 2 until it is reparented into the splitter. An
    // editor not found in the layout gives -1, and the splitter then goes to 0.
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
    // The model belongs to the list, so deleting the list also deletes it and the pointer in the
    // tab has to be cleared.
    ATabSheet->FBookmarkListModel = new QStringListModel(list);
    list->setModel(ATabSheet->FBookmarkListModel);
    list->setItemDelegate(new TBookmarkListDelegate(this, ATabSheet, list));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // FSignalContext is the receiver for the lambdas connected here to the editor's methods: Qt
    // drops these connections when either the sender or that context is destroyed.
    QObject::connect(list, &QWidget::customContextMenuRequested, &FSignalContext, [this, list](const QPoint& APos) {
        if (FPopupMenuBookmarkList)
            FPopupMenuBookmarkList->popup(list->viewport()->mapToGlobal(APos));
    });
    // The handler is given no tab and works on the active page.
    QObject::connect(list, &QListView::clicked, &FSignalContext, [this] { BookmarkListBoxClick(); });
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
    filter->setInsertPolicy(QComboBox::NoInsert);
    filter->setMinimumWidth(ScaleToSkin(100));
    // The filter must be a child of the combo box, since eventFilter finds the box through
    // parent().
    auto* enter = new TFilterEnterFilter(filter);
    filter->installEventFilter(enter);
    if (filter->lineEdit())
        filter->lineEdit()->installEventFilter(enter);
    // The list follows the filter after a pause in typing, not at every key.
    auto* typing = new QTimer(filter);
    typing->setObjectName(QStringLiteral("FilterOnTypingTimer"));
    // Each change of the text restarts the timer, so a burst of typing gives one update. With keys
    // at 0, 100 and 200 ms, the list is rebuilt once, at about 500 ms.
    typing->setSingleShot(true);
    typing->setInterval(FilterPause);
    // The timer is a child of the box, so an update still waiting is dropped when the list is
    // removed.
    QObject::connect(typing, &QTimer::timeout, &FSignalContext, [this, ATabSheet] { UpdateBookmarkList(ATabSheet); });
    QObject::connect(filter, &QComboBox::editTextChanged, typing, [typing] { typing->start(); });
    ATabSheet->FComboBoxBookmarkListFilter = filter;
    row->addWidget(filter, 1);
    const TImageList& images = DataModuleImages()->ImageListBookmarks100;
    for (int i = 0; i < FilterImageCount; ++i) {
        auto* button = new QToolButton(filterBar);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(images.Icon(FirstFilterImage + i));
        // BookmarkListFilterButtonExecute reads the colour from this property; a button without it
        // would count as image 0.
        button->setProperty("ImageIndex", FirstFilterImage + i);
        button->setFixedWidth(ScaleToSkin(23));
        QObject::connect(button, &QToolButton::clicked, &FSignalContext,
            [this, button] { BookmarkListFilterButtonExecute(button); });
        ATabSheet->FBookmarkListFilterButtons.append(button);
        row->addWidget(button);
    }
    ATabSheet->FBookmarkListFilterPanel = filterBar;
    column->addWidget(filterBar);

    // Adding the editor to the splitter changes its parent and so takes it out of the content's
    // layout. Its place relative to the panel is settled by the alignment below.
    splitter->addWidget(editor);
    // Made before the alignment, which looks it up by its object name in order to watch the
    // handle.
    auto* release = new TSplitterReleaseFilter(splitter, [this, ATabSheet] { BookmarkListSplitterMouseUp(ATabSheet); });
    release->setObjectName(QStringLiteral("SplitterReleaseFilter"));
    AlignBookmarkList(ATabSheet);
    // Comes last because it reads the filter box and fills the model created above.
    UpdateBookmarkList(ATabSheet);
    if (ASuspendRedraw)
        content->setUpdatesEnabled(true);
}

// Applies the current options to a list that exists: side, width, frame and filter bar. It runs
// after creation and again whenever ShowBookmarkList is called for a list already there. The rows
// are not touched.
void TEditor::AlignBookmarkList(TsTabSheet* ATabSheet)
{
    if (!ATabSheet || !ATabSheet->FBookmarkListPanel)
        return;
    const TOptionsContainer* o = OptionsContainer();
    QSplitter* splitter = ATabSheet->FSplitterBookmarkListBox;
    QWidget* panel = ATabSheet->FBookmarkListPanel;
    // Option value 0 puts the list on the left, any other value on the right.
    const bool right = o->BookmarkListAlign() != 0;
    // For a widget already in the splitter, insertWidget moves it to the given index, so a change
    // of side needs no rebuilding.
    splitter->insertWidget(right ? 1 : 0, panel);
    const int width = ScaleToSkin(o->BookmarkListWidth());
    // A new splitter may not have its final width yet, so at least 100 pixels are kept for the
    // editor. With a list width of 200 and a splitter width of 100, total is 300 and the sizes are
    // 200 for the list and 100 for the editor. The splitter then fits these sizes to its real
    // width.
    const int total = qMax(splitter->width(), width + 100);
    splitter->setSizes(right ? QList<int> { total - width, width } : QList<int> { width, total - width });
    // When the window is resized the editor takes the difference and the list keeps its width. The
    // factors are set by index, so this has to follow the move of the panel.
    splitter->setStretchFactor(splitter->indexOf(ATabSheet->FEditor), 1);
    splitter->setStretchFactor(splitter->indexOf(panel), 0);
    // The handle between the two follows the order: the release is watched on it now.
    if (QObject* release = splitter->findChild<QObject*>(QStringLiteral("SplitterReleaseFilter")))
        if (QSplitterHandle* handle = splitter->handle(1))
            handle->installEventFilter(release);
    ATabSheet->FBookmarkListBox->setFrameShape(o->HighlightActiveTabFiles() ? QFrame::NoFrame : QFrame::StyledPanel);
    // This sets the bar back to the option, so a state chosen with ToggleBookmarkListShowFilters
    // lasts until the next alignment.
    ATabSheet->FBookmarkListFilterPanel->setVisible(o->BookmarkListShowFilters());
    panel->show();
}

// Showing a list that is already there only realigns it, which keeps its rows, chosen colours and
// filter text. Hiding deletes it with all of these.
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

// Undoes CreateBookmarkList: the editor returns to the content's layout, the splitter is deleted
// with its children, and the tab's list fields go back to their empty state.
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
        // Read while the splitter is still in the layout, so that the editor gets the same
        // position back.
        const int at = layout->indexOf(splitter);
        // The editor must leave the splitter before that is deleted, or it would be destroyed with
        // it as a child.
        ATabSheet->FEditor->setParent(content);
        layout->insertWidget(at < 0 ? 0 : at, ATabSheet->FEditor, 1);
        // Qt hides a widget when its parent is changed, so it has to be shown again.
        ATabSheet->FEditor->show();
    }
    delete splitter; // with the panel, the list and the filter bar
    ATabSheet->FSplitterBookmarkListBox = nullptr;
    // A null panel is how the other methods know that the tab has no list, so this pointer must
    // not outlive the widget.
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

// Rebuilds the items from the editor's bookmarks, then sorts them and gives the model one row per
// item. A bookmark must pass both the colour and the text filter. Nothing is carried over from the
// previous list.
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
        // No colour chosen means no colour filter, so all colours pass.
        if (!colours.isEmpty() && !colours.contains(mark->ImageIndex))
            continue;
        // A mark whose line lies outside the buffer gets an empty text. It is still listed while
        // the text filter is empty, and drops out as soon as something is typed.
        const QString text = mark->Line >= 0 && mark->Line < lines->Count() ? lines->Strings(mark->Line) : QString();
        if (!filter.isEmpty() && !InvariantUpper(text).contains(filter))
            continue;
        items.append({ mark->Line, mark->Char, mark->ImageIndex, text });
    }
    // Taken from the items that passed the filters; the drawing code sizes the number column by
    // it.
    int maxLine = 0;
    for (const TBookmarkListItem& item : items)
        maxLine = qMax(maxLine, item.Line);
    ATabSheet->FBookmarkListMaxLineNumber = maxLine;
    // Sorting has to be finished before the rows are made, because the delegate finds an item by
    // its row number.
    SortItems(items, OptionsContainer()->BookmarkListSortBy());
    // The model holds each row as it reads (for accessibility); the delegate draws it.
    const TOptionsContainer* o = OptionsContainer();
    QStringList rows;
    rows.reserve(items.size());
    for (const TBookmarkListItem& item : items) {
        const QString text = o->BookmarkListTrimText() ? item.Text.trimmed() : item.Text;
        rows.append(
            o->BookmarkListShowLineNumbers() ? QString::number(item.Line + 1) + QLatin1String("  ") + text : text);
    }
    ATabSheet->FBookmarkListModel->setStringList(rows);
}

// Adds the button's colour to the active page's filter or takes it out, then rebuilds the list.
// Chosen colours add up: with 9 and 11 chosen, bookmarks with either image are shown, and removing
// the last choice shows all again.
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
    TInkory* editor = BookmarkListEditor(page);
    if (!page || !page->FBookmarkListBox || !editor)
        return;
    // Without a current row the index is invalid and its row is -1, which the next check turns
    // away.
    const int row = page->FBookmarkListBox->currentIndex().row();
    if (row < 0 || row >= page->FBookmarkListItems.size())
        return;
    const TBookmarkListItem& item = page->FBookmarkListItems[row];
    // The position is the one collected at the last update of the list, not read again from the
    // mark.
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
    // Tells whether the page has a list now. It is false after a removal, and also when nothing
    // was created because the page has no editor.
    return page->FBookmarkListPanel != nullptr;
}

bool TEditor::BookmarkListVisible() const
{
    const TsTabSheet* page = GetActivePage();
    // isHidden reports only an explicit hide. Unlike isVisible, it does not count the panel as
    // hidden merely because a parent window is not shown.
    return page && page->FBookmarkListPanel && !page->FBookmarkListPanel->isHidden();
}

void TEditor::BookmarkListBoxDrawItem(QPainter* APainter, const QRect& ARect, bool ASelected, const QWidget* AList,
    TsTabSheet* ATabSheet, int AIndex) const
{
    // The row comes from the view's model while the data comes from the items, so a row without an
    // item draws nothing.
    if (!APainter || !AList || !ATabSheet || AIndex < 0 || AIndex >= ATabSheet->FBookmarkListItems.size())
        return;
    const TBookmarkListItem& item = ATabSheet->FBookmarkListItems[AIndex];
    const TOptionsContainer* o = OptionsContainer();
    const QPalette palette = AList->palette();
    // The view uses the same painter for its other rows, so font and pen have to be put back at
    // the end.
    APainter->save();
    APainter->setFont(AList->font());
    APainter->fillRect(ARect, palette.color(ASelected ? QPalette::Highlight : QPalette::Base));
    const QColor text = palette.color(ASelected ? QPalette::HighlightedText : QPalette::Text);
    const TImageList* images = DataModuleImages()->ImageListBookmarks;
    APainter->drawImage(ARect.topLeft() + QPoint(1, 1), images->Image(item.ImageIndex));
    // Columns run from left to right with a gap of 5. With a row at 0, an icon 16 wide and numbers
    // 24 wide, the number starts at 21 and the text at 50.
    int left = ARect.left() + images->Width() + 5;
    const QFontMetrics metrics(AList->font());
    if (o->BookmarkListShowLineNumbers()) {
        // Wide enough for the largest number drawn (one more than the largest line index).
        const int numberWidth = metrics.horizontalAdvance(QString::number(ATabSheet->FBookmarkListMaxLineNumber + 1));
        QColor numbers = text;
        // Numbers take the colour of the editor's margin, except on a selected row, where they
        // keep the highlight's text colour to stay readable.
        if (ATabSheet->FEditor && !ASelected)
            numbers = TColorToQColor(ColorToRGB(ATabSheet->FEditor->Colors()->LeftMarginLineNumbers()));
        APainter->setPen(numbers);
        APainter->drawText(QRect(left, ARect.top(), numberWidth, ARect.height()), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(item.Line + 1));
        left += numberWidth + 5;
    }
    APainter->setPen(text);
    // The same trimming as in UpdateBookmarkList, so the drawn text agrees with the model's row.
    const QString line = o->BookmarkListTrimText() ? item.Text.trimmed() : item.Text;
    // Tabs expanded, "&" shown as it is (no mnemonic flag is passed).
    APainter->drawText(QRect(left, ARect.top(), qMax(0, ARect.right() - left), ARect.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, line);
    APainter->restore();
}

void TEditor::BookmarkListSplitterMouseUp(TsTabSheet* ATabSheet)
{
    TOptionsContainer* o = OptionsContainer();
    if (!o->BookmarkListUpdateWidthWhenResized() || !ATabSheet || !ATabSheet->FBookmarkListPanel)
        return;
    // A scale of zero or less is replaced by 1.0 to keep the division valid.
    const double scale = SkinManager()->Scale() > 0 ? SkinManager()->Scale() : 1.0;
    // Dividing by the scale reverses what AlignBookmarkList does: a panel 300 pixels wide at scale
    // 1.5 is stored as 200 and becomes 300 again at that scale.
    o->SetBookmarkListWidth(qRound(ATabSheet->FBookmarkListPanel->width() / scale)); // stored at 96 dpi
    if (o->BookmarkListUpdateForAllBookmarkLists() && BookmarkListUpdateForAllBookmarkLists)
        BookmarkListUpdateForAllBookmarkLists();
}

bool TEditor::BookmarkListShowFilters() const
{
    const TsTabSheet* page = GetActivePage();
    return page && page->FBookmarkListFilterPanel && !page->FBookmarkListFilterPanel->isHidden();
}

void TEditor::ToggleBookmarkListShowFilters()
{
    TsTabSheet* page = GetActivePage();
    // Changes only this page's bar; the option itself is not written.
    if (page && page->FBookmarkListFilterPanel)
        page->FBookmarkListFilterPanel->setVisible(page->FBookmarkListFilterPanel->isHidden());
}
