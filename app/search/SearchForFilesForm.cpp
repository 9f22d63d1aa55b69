/*
 * Lists the files below a folder in a window while a worker thread walks the disk. Open stops the
 * former walk, clears the list and starts a worker that first counts the files, then sends them in
 * batches; Counted, Found and Finished receive these reports on the window's thread. Each report
 * carries the number of its listing, and StopListing raises FGeneration so that late ones fall
 * away. Typed text goes through ActionSearchExecute to the filter model. SearchForFilesForm hands
 * out one shared window and builds a new one after the last was closed.
 */
#include "app/search/SearchForFilesForm.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/search/FileListing.h"
#include "app/search/SearchForFilesModel.h"
#include "inkory/core/util/InkoryTexts.h"
#include "platform/taskbar/TaskbarProgress.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The name, then " (folder)" in a colour between the text and the background.
class TFileItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QStyleOptionViewItem option = AOption;
        initStyleOption(&option, AIndex);
        const QString path = QStringLiteral(" (%1)").arg(AIndex.data(TSearchForFilesModel::FilePathRole).toString());
        // With the text emptied, the style draws the rest of the item (background, selection,
        // icon) and leaves the text area free for the two colours painted below.
        option.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor font = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor background = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        // Weights of 100 and 155 over 256 lean towards the background: black text on white gives
        // 255 * 155 / 256 = 154 per channel, a mid grey. The selected colours are mixed in the
        // same way, so the folder stays readable on the highlight.
        const QColor dimmed((font.red() * 100 + background.red() * 155) / 256,
            (font.green() * 100 + background.green() * 155) / 256, (font.blue() * 100 + background.blue() * 155) / 256);
        const QString name = AIndex.data(Qt::DisplayRole).toString();
        APainter->save();
        APainter->setFont(option.font);
        APainter->setPen(font);
        APainter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        QRect rest = textRect;
        rest.setLeft(textRect.left() + option.fontMetrics.horizontalAdvance(name));
        APainter->setPen(dimmed);
        APainter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, path);
        APainter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        // The base class measures the name alone; the folder part that paint() adds has to be
        // counted here with the same format string.
        size.rwidth() += AOption.fontMetrics.horizontalAdvance(
            QStringLiteral(" (%1)").arg(AIndex.data(TSearchForFilesModel::FilePathRole).toString()));
        return size;
    }
};

// Files reach the window in groups, so a long walk posts one event per 256 files instead of one
// per file.
constexpr int BatchSize = 256;
const QString PlaceName = QStringLiteral("SearchForFiles");

QPointer<TSearchForFilesForm>& Instance()
{
    // A QPointer turns null by itself when the window is deleted, which is how SearchForFilesForm
    // knows to build a new one.
    static QPointer<TSearchForFilesForm> instance;
    return instance;
}

} // namespace

TSearchForFilesForm::TSearchForFilesForm(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window)
    , FTaskbar(std::make_unique<TTaskbarProgress>())
{
    setObjectName(QStringLiteral("SearchForFilesForm"));
    // Closing deletes the window, so FFormClosing never has to be reset: the next request gets a
    // new object.
    setAttribute(Qt::WA_DeleteOnClose);
    FBaseCaption = QStringLiteral("Search for Files");
    setWindowTitle(FBaseCaption);
    RestorePlace();

    FEditSearchFor = new QLineEdit(this);
    FEditSearchFor->setObjectName(QStringLiteral("EditSearchFor"));
    FActionClear
        = FEditSearchFor->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    FActionClear->setObjectName(QStringLiteral("ActionClear"));
    FActionClear->setVisible(false);
    connect(FActionClear, &QAction::triggered, this, &TSearchForFilesForm::ActionClearExecute);
    connect(FEditSearchFor, &QLineEdit::textChanged, this, &TSearchForFilesForm::ActionSearchExecute);

    FModel = new TSearchForFilesModel(this);
    FFilter = new TSearchForFilesFilter(this);
    FFilter->setSourceModel(FModel);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("VirtualDrawTreeSearch"));
    FTree->setModel(FFilter);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(0);
    // Lets the view take one row's height for the whole list instead of measuring each row, which
    // matters with many thousands of files.
    FTree->setUniformRowHeights(true);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setItemDelegate(new TFileItemDelegate(FTree));
    connect(FTree, &QTreeView::doubleClicked, this, &TSearchForFilesForm::OpenSelected);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusLabel = new QLabel(FStatusBar);
    FStatusBar->addWidget(FStatusLabel, 1);
    FProgressBar = new QProgressBar(FStatusBar);
    FProgressBar->setMaximumWidth(300);
    FProgressBar->setVisible(false);
    FStatusBar->addPermanentWidget(FProgressBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(FEditSearchFor);
    layout->addWidget(FTree, 1);
    layout->addWidget(FStatusBar);
}

TSearchForFilesForm::~TSearchForFilesForm()
{
    // Closing with the owner destroys the window without a close event.
    if (isVisible())
        StorePlace();
    StopListing();
    if (Instance() == this)
        Instance() = nullptr;
}

QString TSearchForFilesForm::StatusText() const
{
    return FStatusLabel->text();
}

void TSearchForFilesForm::Open(const QString& ARootDirectory)
{
    if (ARootDirectory.isEmpty())
        return;
    // A new root starts a fresh list and caption.
    StopListing();
    FModel->Clear();
    setWindowTitle(FBaseCaption + QLatin1String(" - ") + ARootDirectory);
    show();
    raise();

    FListing = true;
    // StopListing has set this flag and waited for the old worker, so clearing it here cannot set
    // that worker going again. Clearing it any earlier could.
    FCancel = false;
    FFileCount = FFilesShown = 0;
    // The filter text cannot be typed over while rows come in; Finished or StopListing unlocks it.
    // A text left from before stays and goes on filtering the new list.
    FEditSearchFor->setReadOnly(true);
    FStatusLabel->setText(LanguageText(QStringLiteral("CountingFiles")));
    FStopWatch.start();
    const int generation = ++FGeneration;
    const QString root = ARootDirectory;
    // The worker reports through queued calls on this window: once the window is gone,
    // Qt drops them, and the destructor waits for the worker anyway.
    FWorker = QtConcurrent::run([this, root, generation] {
        const int count = CountFilesBelow(root, &FCancel);
        QMetaObject::invokeMethod(
            this, [this, generation, count] { Counted(generation, count); }, Qt::QueuedConnection);
        QList<TTreeDataRec> batch;
        ListFilesBelow(
            root,
            [&](const QString& AFolder, const QString& AName) {
                batch.append({ AName, AFolder });
                // With 600 files, two batches of 256 are sent from here and the remaining 88 go
                // out with the closing report below.
                if (batch.size() >= BatchSize) {
                    QMetaObject::invokeMethod(
                        this, [this, generation, batch] { Found(generation, batch); }, Qt::QueuedConnection);
                    batch.clear();
                }
            },
            &FCancel);
        // The rest of the files and the end travel in one call, so Finished sorts and reports only
        // after the last rows are in. An empty rest does no harm, as Append ignores it.
        QMetaObject::invokeMethod(
            this,
            [this, generation, batch] {
                Found(generation, batch);
                Finished(generation);
            },
            Qt::QueuedConnection);
    });
}

void TSearchForFilesForm::StopListing()
{
    FCancel = true;
    // Blocks the window's thread until the walk has noticed FCancel and returned; after this line
    // nothing new can be queued by it.
    FWorker.waitForFinished();
    ++FGeneration; // whatever the stopped worker still queued is ignored
    // True only when a walk was cut short. After a complete one, Finished has already put the
    // controls back.
    if (FListing) {
        FListing = false;
        FProgressBar->setVisible(false);
        FTaskbar->Hide();
        FEditSearchFor->setReadOnly(false);
    }
}

void TSearchForFilesForm::Counted(int AGeneration, int ACount)
{
    if (AGeneration != FGeneration || FFormClosing)
        return;
    FFileCount = ACount;
    // QProgressBar shows a busy animation for the range 0 to 0, so an empty folder gets an upper
    // end of 1.
    FProgressBar->setRange(0, qMax(1, ACount));
    FProgressBar->setValue(0);
    FProgressBar->setVisible(true);
    FTaskbar->Show();
}

void TSearchForFilesForm::Found(int AGeneration, const QList<TTreeDataRec>& ARecords)
{
    if (AGeneration != FGeneration || FFormClosing)
        return;
    FModel->Append(ARecords);
    FFilesShown += static_cast<int>(ARecords.size());
    // More files may turn up than were counted: with 1000 counted and 1003 found the bar stays at
    // 1000, because QProgressBar ignores a value outside its range.
    FProgressBar->setValue(qMin(FFilesShown, FProgressBar->maximum()));
    FTaskbar->SetProgress(FFilesShown, FFileCount);
}

void TSearchForFilesForm::Finished(int AGeneration)
{
    if (AGeneration != FGeneration || FFormClosing)
        return;
    FListing = false;
    // The filter model does not sort by itself while rows arrive, so this one call puts the whole
    // list in order.
    if (FModel->rowCount() > 0)
        FFilter->sort(0, Qt::AscendingOrder);
    FEditSearchFor->setReadOnly(false);
    FProgressBar->setVisible(false);
    FTaskbar->Hide();
    // The count is the one made before the listing, even when files came or went since.
    FStatusLabel->setText(InkoryFormatText(LanguageText(QStringLiteral("FilesFound")),
        { QString::number(FFileCount), FormatElapsedTime(FStopWatch.elapsed()) }));
}

void TSearchForFilesForm::ActionSearchExecute()
{
    const QString text = FEditSearchFor->text();
    // The clear button ignores blanks, the filter does not: two spaces leave the button hidden but
    // are still passed on as the filter text.
    FActionClear->setVisible(!text.trimmed().isEmpty());
    FFilter->SetFilterText(text);
}

void TSearchForFilesForm::ActionClearExecute()
{
    FEditSearchFor->clear();
}

void TSearchForFilesForm::OpenSelected(const QModelIndex& AIndex)
{
    if (AIndex.isValid() && OnOpenFile)
        OnOpenFile(AIndex.data(TSearchForFilesModel::FullNameRole).toString());
}

void TSearchForFilesForm::RestorePlace()
{
    // A stored size larger than the screen it lands on (a smaller or removed monitor)
    // would put the status bar or the list's end out of reach.
    QSize size = ReadDialogSize(PlaceName, QSize(383, 401));
    // A stored 2500 x 1400 on a screen with 1920 x 1040 free becomes 1920 x 1040. The lower bound
    // of 100 x 100 below then catches a stored size that is tiny or zero.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size.expandedTo(QSize(100, 100)));
    SetFormPosition(this, ReadDialogPosition(PlaceName));
}

void TSearchForFilesForm::StorePlace()
{
    WriteDialogSize(PlaceName, size());
    WriteDialogPosition(PlaceName, pos());
}

void TSearchForFilesForm::Translate()
{
    // The caption is translated along with the rest; a listing adds its folder to it.
    setWindowTitle(QStringLiteral("Search for Files"));
    // The ".override" pass comes second, so what it sets stands over the text from ".lng".
    for (const QString& extension : { QStringLiteral(".lng"), QStringLiteral(".override") }) {
        UpdateLanguage(this, QString(), extension);
        UpdateActionsLanguage(this, extension, QString(), false);
    }
    // Open builds its caption from this copy, so the folder name is added to the translated text
    // and never to an earlier folder caption.
    FBaseCaption = windowTitle();
    SetFormCaption(this, FBaseCaption);
}

void TSearchForFilesForm::closeEvent(QCloseEvent* AEvent)
{
    StorePlace();
    // Deletion follows only later, from the event loop. Until then this flag makes Counted, Found
    // and Finished return at once.
    FFormClosing = true;
    StopListing();
    if (parentWidget())
        parentWidget()->activateWindow();
    QWidget::closeEvent(AEvent);
}

TSearchForFilesForm* SearchForFilesForm(QWidget* AOwner)
{
    // A window that is already open is reused and only translated again, so AOwner matters just
    // when a new one is built.
    if (!Instance())
        Instance() = new TSearchForFilesForm(AOwner);
    Instance()->Translate();
    return Instance();
}
