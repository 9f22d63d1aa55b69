/*
 * Runs the options dialog: a tree of pages with a search box under it, and the chosen page beside
 * them. Execute takes a snapshot, runs the dialog, restores the snapshot unless OK was pressed,
 * then stores the window's place and frees the pages. Tree selection, search results and the
 * stored index all lead to ChangeFrame, which has Page make a page on first use and keep it in
 * FPages. The search can also make pages, just to read their captions, so a page in FPages need
 * not hold loaded values. Page indexes link the tree nodes, PageTable and PageEntries.
 */
#include "app/dialogs/options/OptionsForm.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/options/OptionsBarItemsFrame.h"
#include "app/dialogs/options/OptionsBaseFrame.h"
#include "app/dialogs/options/OptionsPageImages.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/dialogs/options/OptionsSearchForm.h"
#include "app/dialogs/options/OptionsSnapshot.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/FontNames.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/images/SettingsImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/OptionalLibraries.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"
#include "platform/runtime/Exception.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Section names in the dialog settings file. Reading and writing must use the same ones, or the
// stored place is not found again.
const QString OptionsSize = QStringLiteral("OptionsSize");
const QString OptionsPosition = QStringLiteral("OptionsPosition");
constexpr QSize DesignSize(775, 658);
constexpr int DesignTreeWidth = 200;
// Item data role that holds a node's page index; the handlers use it to get from a node to its
// page.
constexpr int IndexRole = Qt::UserRole;

// How the window makes a page, and the searchable texts of a page told as rows (empty
// for the others, whose texts are read from the made page).
struct TPageEntry {
    TMyOptionsBaseFrame* (*Make)(QDialog* AOwner) = nullptr;
    // Null for pages without rows, so PageRowTexts tests it before the call.
    QList<QPair<QString, QString>> (*Texts)() = nullptr;
};

struct TPageEntryRow {
    int Index;
    TPageEntry Entry;
};

// Builds the entry for one page class. The lambdas capture nothing, so they convert to the plain
// function pointers of TPageEntry. The "if constexpr" keeps TPage::Rows() from being compiled for
// classes that are not row pages and may have no such method.
template <class TPage> TPageEntry PageEntry()
{
    TPageEntry entry;
    entry.Make = [](QDialog* AOwner) -> TMyOptionsBaseFrame* { return new TPage(AOwner); };
    if constexpr (std::is_base_of_v<TOptionsRowPage, TPage>)
        entry.Texts = [] { return OptionRowTexts(TPage::Rows()); };
    return entry;
}

} // namespace

#include "app/dialogs/options/OptionsPageFactories.inc"

namespace {

// Returns a pointer into PageEntries, or null when no entry has this index. Callers take null to
// mean that the page cannot be made.
const TPageEntry* FindPageEntry(int AIndex)
{
    for (const TPageEntryRow& row : PageEntries)
        if (row.Index == AIndex)
            return &row.Entry;
    return nullptr;
}

QString MainIniFilename()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

} // namespace

const QList<TOptionsPageRow>& TOptionsForm::PageTable()
{
    static const QList<TOptionsPageRow> table = {
#include "app/dialogs/options/OptionsPageTable.inc"
    };
    return table;
}

// Tells whether the window knows how to make the page, not whether a page object exists yet; those
// are in FPages.
bool TOptionsForm::PageBuilt(int AIndex)
{
    return FindPageEntry(AIndex) != nullptr;
}

bool TOptionsForm::NodePresent(int AIndex)
{
    // "Spell check" needs the spelling library and dictionaries, "Tidy" and its children
    // the Tidy library.
    if (AIndex == 31)
        return OptionalLibraries().SpellCheckFound();
    if (AIndex >= 71 && AIndex <= 78)
        return OptionalLibraries().TidyFound();
    return true;
}

QList<QPair<QString, QString>> TOptionsForm::PageRowTexts(int AIndex)
{
    const TPageEntry* entry = FindPageEntry(AIndex);
    return entry && entry->Texts ? entry->Texts() : QList<QPair<QString, QString>>();
}

TOptionsForm::TOptionsForm(QWidget* AParent)
    : TBaseDialog(AParent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(tr("Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(DesignSize);

    FTree = new QTreeWidget;
    FTree->setObjectName(QStringLiteral("VirtualDrawTreeOptions"));
    FTree->setHeaderHidden(true);
    FTree->setIndentation(20);
    // A click already toggles the node (see itemClicked below); the built-in double-click toggle
    // would add one more.
    FTree->setExpandsOnDoubleClick(false);
    SetVirtualTreeColors(FTree);
    FButtonOpen = new QPushButton(tr("Open..."));
    FButtonOpen->setObjectName(QStringLiteral("ButtonOpen"));
    FButtonOpen->setToolTip(tr("Read options from INI file"));
    FButtonSaveAs = new QPushButton(tr("Save as..."));
    FButtonSaveAs->setObjectName(QStringLiteral("ButtonSaveAs"));
    FButtonSaveAs->setToolTip(tr("Write options into INI file"));
    FButtonOK = new QPushButton(tr("OK"));
    FButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    FButtonOK->setDefault(true);
    FButtonCancel = new QPushButton(tr("Cancel"));
    FButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));

    // The pages share this host and its layout; ChangeFrame hides the made ones and shows the
    // chosen one.
    FPageHost = new QWidget;
    auto* hostLayout = new QVBoxLayout(FPageHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    FScrollBox = new TMyScrollBox;
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setWidget(FPageHost);
    FSplitter = new QSplitter(Qt::Horizontal);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FEditSearch = new QLineEdit;
    FEditSearch->setObjectName(QStringLiteral("EditSearch"));
    FEditSearch->setPlaceholderText(tr("Search"));
    FEditSearch->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    FTimerSearch = new QTimer(this);
    FTimerSearch->setObjectName(QStringLiteral("TimerSearch"));
    FTimerSearch->setSingleShot(true);
    FTimerSearch->setInterval(300);
    auto* treePanel = new QWidget;
    treePanel->setObjectName(QStringLiteral("PanelVirtualDrawTree"));
    auto* treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(FTree, 1);
    treeLayout->addWidget(FEditSearch);
    FSplitter->addWidget(treePanel);
    FSplitter->addWidget(FScrollBox);
    // Extra width goes to the page area. The start sizes are 200 for the tree and 775 - 200 = 575
    // for the page, until ReadIniSizePositions applies stored ones.
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({ DesignTreeWidth, DesignSize.width() - DesignTreeWidth });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FButtonOpen);
    buttons->addWidget(FButtonSaveAs);
    buttons->addStretch(1);
    buttons->addWidget(FButtonOK);
    buttons->addWidget(FButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FSplitter, 1);
    layout->addLayout(buttons);

    AskOpenFilename = [this] {
        const QString main = MainIniFilename();
        return QFileDialog::getOpenFileName(this, QString(), main, tr("INI files (*.ini)"));
    };
    AskSaveFilename = [this] {
        const QString main = MainIniFilename();
        return QFileDialog::getSaveFileName(this, QString(), main, tr("INI files (*.ini)"));
    };
    connect(FButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FButtonOpen, &QPushButton::clicked, this, [this] { OpenOptionsFile(); });
    connect(FButtonSaveAs, &QPushButton::clicked, this, [this] { SaveOptionsFileAs(); });
    // A click on a node's text opens or closes it as well as showing its page.
    connect(FTree, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* AItem) { AItem->setExpanded(!AItem->isExpanded()); });
    // The item is null when the tree loses its current node. Passing true tells ChangeFrame that
    // the tree already stands on the right node.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            ChangeFrame(AItem->data(0, IndexRole).toInt(), true);
    });
    // The search runs 300 ms after the last keystroke.
    connect(FEditSearch, &QLineEdit::textChanged, FTimerSearch, qOverload<>(&QTimer::start));
    connect(FTimerSearch, &QTimer::timeout, this, [this] { TimerSearchTimer(); });
    // A press anywhere in the program empties the search box (eventFilter: the base
    // class filters the application's events).
    ApplyAlphaBlend(this);
    // The font boxes of the pages show the fonts installed now.
    RefreshInstalledFontNames();
    CreateTree();
}

TOptionsForm::~TOptionsForm()
{
    // Deletes pages still in the map, for instance when Execute never ran. A widget leaves its
    // parent when it is deleted, so Qt's own clean-up of child widgets does not meet these pages
    // again.
    qDeleteAll(FPages);
}

void TOptionsForm::CreateTree()
{
    const QList<TOptionsPageRow>& table = PageTable();
    // A node is shown when its page is built or a page below it is.
    QSet<QString> shown;
    for (const TOptionsPageRow& row : table)
        if (PageBuilt(row.Index) && NodePresent(row.Index)) {
            // For a path "A|B|C" the loop adds "A|B|C", "A|B" and "A", so a parent without a page
            // of its own still gets a node.
            QString path = QString::fromUtf16(row.Path);
            while (!path.isEmpty()) {
                shown.insert(path);
                const qsizetype bar = path.lastIndexOf(u'|');
                path = bar < 0 ? QString() : path.left(bar);
            }
        }
    // With the signals blocked, selecting the first node below does not reach ChangeFrame, so no
    // page is made in the constructor. FormShow chooses the page to show.
    const QSignalBlocker block(FTree);
    FTree->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const TOptionsPageRow& row : table) {
        const QString path = QString::fromUtf16(row.Path);
        if (!shown.contains(path))
            continue;
        const qsizetype bar = path.lastIndexOf(u'|');
        // Parents must come before their children in PageTable: a parent not yet in nodes gives
        // null here, and the child would land at the top level.
        QTreeWidgetItem* parent = bar < 0 ? nullptr : nodes.value(path.left(bar));
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
        // Without a bar, bar is -1 and mid(0) keeps the whole path; "A|B" gives "B".
        node->setText(0, path.mid(bar + 1));
        node->setIcon(0, OptionsPageIcon(row.Index));
        node->setData(0, IndexRole, row.Index);
        nodes.insert(path, node);
    }
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
}

// Makes a page on the first request and hands back the same object after that; null when the index
// has no entry. It does not call ShowFrame, so asking for a page does not bring it up.
TMyOptionsBaseFrame* TOptionsForm::Page(int AIndex)
{
    if (TMyOptionsBaseFrame* page = FPages.value(AIndex))
        return page;
    const TPageEntry* entry = FindPageEntry(AIndex);
    if (!entry)
        return nullptr;
    TMyOptionsBaseFrame* page = entry->Make(this);
    page->DeferStyling();
    // These lists are the ones Execute stored, so Execute has to set them before this page is
    // made.
    if (auto* bar = dynamic_cast<TOptionsBarItemsFrame*>(page))
        bar->SetActionList(FActionList, FImageList16);
    // A page that fills the host keeps the host's size; the others take their content's
    // size and the scroll box scrolls them.
    auto* layout = static_cast<QVBoxLayout*>(FPageHost->layout());
    if (page->FillsHost())
        layout->addWidget(page, 1);
    else
        layout->addWidget(page, 0, Qt::AlignTop);
    FPages.insert(AIndex, page);
    return page;
}

// Returns null when CreateTree left the page out; FormShow uses that to reject a stored index.
QTreeWidgetItem* TOptionsForm::FindNode(int AIndex) const
{
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->data(0, IndexRole).toInt() == AIndex)
            return *it;
    return nullptr;
}

QString TOptionsForm::NodeCaptionPath(const QTreeWidgetItem* AItem) const
{
    QStringList captions;
    for (; AItem; AItem = AItem->parent())
        captions.prepend(AItem->text(0));
    return captions.join(QStringLiteral("  >  "));
}

// Shows one page and keeps the tree and the window title in step with it. When the call does not
// come from the tree, the matching node is selected first, with signals blocked, because the title
// is built from the tree's current node. FChangingFrame makes a nested call return at once. A
// control name, if given, gets the focus only after its page is shown.
void TOptionsForm::ChangeFrame(int AFrameIndex, bool AFromTree, const QString& AControlName)
{
    if (FChangingFrame)
        return;
    FChangingFrame = true;
    FFrameIndex = AFrameIndex;
    if (!AFromTree) {
        const QSignalBlocker block(FTree);
        for (QTreeWidgetItemIterator it(FTree); *it; ++it)
            if ((*it)->data(0, IndexRole).toInt() == AFrameIndex) {
                FTree->setCurrentItem(*it);
                break;
            }
    }
    // The made pages are hidden before the new one is asked for, so an index without an entry
    // leaves the page area empty.
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        page->HideFrame();
    if (TMyOptionsBaseFrame* page = Page(AFrameIndex)) {
        page->ShowFrame(false);
        if (!AControlName.isEmpty())
            page->SetControlFocus(AControlName);
    }
    const QTreeWidgetItem* current = FTree->currentItem();
    SetFormCaption(this, current ? FCaption + QStringLiteral("  >  ") + NodeCaptionPath(current) : FCaption);
    FChangingFrame = false;
}

// Returns true when the dialog was closed with OK. The order counts: the action lists must be set
// before a page is made, Translate must run before the title is kept in FCaption, which
// ChangeFrame extends with the node path, and the snapshot must be taken before the user can
// change anything. The SQL formatter options are written to their file only after OK.
bool TOptionsForm::Execute(const QList<TActionUsed*>& AActionList, TImageList* AImageList16)
{
    FActionList = AActionList;
    FImageList16 = AImageList16;
    Translate();
    FCaption = windowTitle();
    FSnapshot = std::make_unique<TOptionsSnapshot>();
    exec();
    const bool ok = result() == QDialog::Accepted;
    if (!ok) {
        // The options as they were when the window opened; pages that applied something
        // at once (the chat keys) or read a file ("Open...") are undone this way too.
        FSnapshot->Restore();
        // Reloading after the restore keeps the pages from still holding cancelled values when
        // FreePages calls DestroyFrame on them.
        RefreshPages();
    }
    WriteIniSizePositions();
    WriteSelectedIndex();
    FreePages();
    OptionsContainer()->SupportedFileExtensions(true);
    if (ok)
        SQLFormatterOptionsContainer()->WriteIniFile();
    return ok;
}

// The stored place is read only on the step from hidden to shown, so a repeated setVisible(true)
// does not move a window that is already up.
void TOptionsForm::setVisible(bool AVisible)
{
    // Placed before it shows: a place given once the window is up is taken for the inside
    // of a frame the window manager has not added yet, and the window then sits a title
    // bar lower than asked, which its next closing stores.
    if (AVisible && !isVisible())
        ReadIniSizePositions();
    TBaseDialog::setVisible(AVisible);
}

void TOptionsForm::FormShow()
{
    FSplitter->setHandleWidth(OptionsContainer()->SplitterSize());
    int index = 0;
    if (const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile())
        index = ini->ReadInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 0);
    // A stored page that the tree does not show (its library is missing) shows the first
    // page that it has.
    if (!FindNode(index) || !PageBuilt(index)) {
        // Nodes that exist only as parents of a built page are passed over: with an unbuilt parent
        // 0 above a built page 1, the index becomes 1. If nothing is built it ends as 0.
        QTreeWidgetItemIterator it(FTree);
        while (*it && !PageBuilt((*it)->data(0, IndexRole).toInt()))
            ++it;
        index = *it ? (*it)->data(0, IndexRole).toInt() : 0;
    }
    // False makes ChangeFrame select the node too, since the index came from the settings and not
    // from the tree.
    ChangeFrame(index, false);
}

void TOptionsForm::TimerSearchTimer()
{
    // SearchBoxKey calls this directly while the timer may still be running; stopping it keeps the
    // same text from being searched a second time.
    FTimerSearch->stop();
    // A search due while one runs comes again later rather than waiting here.
    if (FSearching) {
        FTimerSearch->start();
        return;
    }
    FSearching = true;
    // The search window is made on the first search and reused. It is offered just the pages that
    // have both a node and an entry, so a result can always be opened by ChangeFrame.
    if (!FSearchForm) {
        FSearchForm = new TOptionsSearchForm(this, FEditSearch);
        FSearchForm->OnClickResult = [this](const TSearchItem& AItem) {
            ChangeFrame(AItem.Index, false, AItem.ControlName);
            FEditSearch->clear();
        };
        TSearchSource source;
        for (QTreeWidgetItemIterator it(FTree); *it; ++it)
            if (PageBuilt((*it)->data(0, IndexRole).toInt()))
                source.Pages << (*it)->data(0, IndexRole).toInt();
        source.PagePath = [this](int AIndex) {
            QStringList captions;
            for (const QTreeWidgetItem* node = FindNode(AIndex); node; node = node->parent())
                captions.prepend(node->text(0));
            return captions.join(QStringLiteral(" > "));
        };
        source.PageSection = [](int AIndex) {
            for (const TOptionsPageRow& row : PageTable())
                if (row.Index == AIndex)
                    return QString::fromLatin1(row.Name);
            return QString();
        };
        source.BuiltinTexts = [this](int AIndex) { return PageTexts(AIndex); };
        source.PageImage = OptionsPageImage;
        FSearchForm->GetData(source);
        FSearchForm->SetImages(&SettingsImageList16());
    }
    FSearchForm->Execute();
    FSearching = false;
}

// Returns pairs of control name and caption for the search. Row pages answer from their table
// without being made. Other pages are made through Page and then stay in FPages without having
// been shown, which is why SaveOptionsFileAs asks for Initialized().
QList<QPair<QString, QString>> TOptionsForm::PageTexts(int AIndex)
{
    QList<QPair<QString, QString>> texts = PageRowTexts(AIndex);
    if (!texts.isEmpty())
        return texts;
    // A page not told as rows: the captions of its named controls, as made.
    TMyOptionsBaseFrame* page = Page(AIndex);
    if (!page)
        return texts;
    for (QWidget* child : page->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        // Qt names inner parts of its own widgets with "qt_"; they are not option controls.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            text = group->title();
        else if (auto* label = qobject_cast<QLabel*>(child); label && !label->buddy())
            text = label->text();
        // A label's text belongs to its buddy, and replaces any caption found above. On the file
        // types page, EditExtensions gets "Extensions" this way, while the label itself has no
        // object name and is skipped.
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->buddy() == child)
                text = label->text();
        // Shortcut marks would break the match with typed text: "&Width" becomes "Width".
        text = text.remove(u'&').trimmed();
        if (!text.isEmpty())
            texts.append({ name, text });
    }
    // The list pages offer their commands as actions on a button row, not as buttons of
    // their own: without these they have no text, and their own names would find nothing.
    for (const QAction* action : page->findChildren<QAction*>()) {
        const QString name = action->objectName();
        const QString text = QString(action->text()).remove(u'&').trimmed();
        if (!name.isEmpty() && !text.isEmpty())
            texts.append({ name, text });
    }
    return texts;
}

bool TOptionsForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Widgets only: the window system's press reaches the window object first, before
    // the widget under the mouse.
    if (AEvent->type() == QEvent::MouseButtonPress && AWatched->isWidgetType()
        && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        // A press on a result must still complete its click, which empties the box itself.
        auto* widget = static_cast<QWidget*>(AWatched);
        const bool onResults = FSearchForm && (widget == FSearchForm || FSearchForm->isAncestorOf(widget));
        if (!onResults && !FEditSearch->text().isEmpty()) {
            FEditSearch->clear();
            if (FSearchForm)
                FSearchForm->hide();
        }
        // The press still goes on to its target; only the base class's filter is not asked.
        return false;
    }
    if (AWatched == FEditSearch && AEvent->type() == QEvent::KeyPress && SearchBoxKey(static_cast<QKeyEvent*>(AEvent)))
        return true;
    // Esc first closes the search, then the window.
    if (AWatched == FEditSearch || (AWatched->isWidgetType() && static_cast<QWidget*>(AWatched)->window() == this)) {
        if ((AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape
            && ((FSearchForm && FSearchForm->isVisible()) || !FEditSearch->text().isEmpty())) {
            // Accepting the ShortcutOverride makes Qt deliver Esc as an ordinary key press instead
            // of running a shortcut. The clearing waits for that key press, so one Esc is acted on
            // once.
            AEvent->accept();
            if (AEvent->type() == QEvent::KeyPress) {
                // Clearing the box emits textChanged, which starts the timer, so the stop has to
                // come after it; otherwise a search would run 300 ms after Esc.
                FEditSearch->clear();
                FTimerSearch->stop();
                if (FSearchForm)
                    FSearchForm->hide();
            }
            return true;
        }
    }
    return TBaseDialog::eventFilter(AWatched, AEvent);
}

// Returns true when the search has used the key up; false lets it go on to the edit box and the
// dialog. For Up and Down that depends on whether MoveHighlight took the step.
bool TOptionsForm::SearchBoxKey(const QKeyEvent* AKey)
{
    const int key = AKey->key();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!isReturn && key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    if (FEditSearch->text().isEmpty())
        return false; // an empty box leaves Return to the default button
    // Keys typed before the pause ended act on the results of the text typed.
    if (FTimerSearch->isActive())
        TimerSearchTimer();
    if (!isReturn)
        return FSearchForm && FSearchForm->MoveHighlight(key == Qt::Key_Down ? 1 : -1);
    // Return belongs to the search while the box holds text: it must not press OK.
    if (FSearchForm)
        FSearchForm->ClickHighlighted();
    return true;
}

void TOptionsForm::done(int AResult)
{
    // Noted while the window is still up, because WriteIniSizePositions runs only after the base
    // class has closed it. pos() includes the window frame and size() does not, which suits the
    // resize call that restores the size.
    if (isVisible())
        FClosedPlace = TClosedPlace { QRect(pos(), size()), FTree->width(),
            !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) };
    // A control that commits its value on losing the focus must do so before pages store.
    if (FButtonOK->isVisible() && FButtonOK->isEnabled())
        FButtonOK->setFocus();
    TBaseDialog::done(AResult);
}

void TOptionsForm::RefreshPages()
{
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        page->RefreshData();
}

// Runs DestroyFrame on the pages while all of them still exist, and deletes them afterwards.
// Clearing the map keeps the destructor from deleting them twice and lets a later Execute make
// fresh ones.
void TOptionsForm::FreePages()
{
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        page->DestroyFrame();
    qDeleteAll(FPages);
    FPages.clear();
}

void TOptionsForm::OpenOptionsFile()
{
    const QString filename = AskOpenFilename();
    if (filename.isEmpty())
        return;
    // A file that cannot be read would give every option its default.
    QFile file(filename);
    if (!QFileInfo(filename).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowErrorMessage(tr("Cannot open file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(filename),
                                 QFileInfo(filename).isFile() ? file.errorString() : tr("No such file")));
        return;
    }
    // The file was opened only to prove that it can be read; ReadIniFile gets the name and not
    // this handle.
    file.close();
    OptionsContainer()->ReadIniFile(filename);
    // Made pages take over the values just read, in place of edits the user had not stored yet.
    RefreshPages();
}

void TOptionsForm::SaveOptionsFileAs()
{
    const QString filename = AskSaveFilename();
    if (filename.isEmpty())
        return;
    // Brings the edits into the options before they are written. This also happens when the dialog
    // is later cancelled; Execute then restores the snapshot.
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        if (page->Initialized()) // pages made only for the search hold no loaded values
            page->PostData();
    try {
        const QString main = MainIniFilename();
        // The main file is copied first and the options are written into the copy, since a copy
        // made afterwards would replace them. When the chosen file is the main file itself, the
        // copy must be skipped: the remove below would delete its own source.
        if (QFileInfo(filename).absoluteFilePath() != QFileInfo(main).absoluteFilePath() && QFile::exists(main)) {
            // QFile::copy does not overwrite, so an existing target has to go first. If it cannot
            // be removed, the copy fails and the exception ends in the error message below.
            QFile::remove(filename);
            if (!QFile::copy(main, filename))
                throw Exception(tr("Cannot create file \"%1\".").arg(filename));
        }
        OptionsContainer()->WriteIniFile(filename);
    } catch (const Exception& AError) {
        ShowErrorMessage(AError.Message());
    }
}

void TOptionsForm::ReadIniSizePositions()
{
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini) {
        CenterOnMainForm(this);
        return;
    }
    resize(ini->ReadInteger(OptionsSize, QStringLiteral("Width"), DesignSize.width()),
        ini->ReadInteger(OptionsSize, QStringLiteral("Height"), DesignSize.height()));
    const int treeWidth = ini->ReadInteger(OptionsSize, QStringLiteral("TreeWidth"), DesignTreeWidth);
    // At least 1 is left for the page area, since QSplitter hides a widget given size 0: a stored
    // tree width of 800 in a window 775 wide would give -25, which becomes 1.
    FSplitter->setSizes({ treeWidth, std::max(width() - treeWidth, 1) });
    SetFormPosition(this, ini->ReadInteger(OptionsPosition, QStringLiteral("Left"), 0),
        ini->ReadInteger(OptionsPosition, QStringLiteral("Top"), 0), true);
}

void TOptionsForm::WriteIniSizePositions()
{
    // Uses the place noted by done(); the current geometry stands in when the dialog was not
    // visible at closing.
    const TClosedPlace place = FClosedPlace.value_or(TClosedPlace { QRect(pos(), size()), FTree->width(),
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) });
    // A minimized, maximized or full-screen window stores nothing, so the last normal size and
    // position stay in the file.
    if (!place.Normal)
        return;
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    ini->WriteInteger(OptionsSize, QStringLiteral("Width"), place.Frame.width());
    ini->WriteInteger(OptionsSize, QStringLiteral("Height"), place.Frame.height());
    ini->WriteInteger(OptionsPosition, QStringLiteral("Left"), place.Frame.x());
    ini->WriteInteger(OptionsPosition, QStringLiteral("Top"), place.Frame.y());
    ini->WriteInteger(OptionsSize, QStringLiteral("TreeWidth"), place.TreeWidth);
    ini->UpdateFile();
}

void TOptionsForm::WriteSelectedIndex()
{
    const QTreeWidgetItem* current = FTree->currentItem();
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!current || !ini)
        return;
    // Stores the page index and not the node's position in the tree, so it still names the same
    // page when other nodes are absent next time.
    ini->WriteInteger(
        QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), current->data(0, IndexRole).toInt());
    ini->UpdateFile();
}
