#include "app/dialogs/options/OptionsForm.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/options/OptionsBaseFrame.h"
#include "app/dialogs/options/OptionsEditorAdditionalKeywordsFrame.h"
#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"
#include "app/dialogs/options/OptionsEditorHighlightLineFrame.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString OptionsSize = QStringLiteral("OptionsSize");
const QString OptionsPosition = QStringLiteral("OptionsPosition");
constexpr QSize DesignSize(775, 658);
constexpr int DesignTreeWidth = 200;
constexpr int IndexRole = Qt::UserRole;

using TPageFactory = TMyOptionsBaseFrame* (*)(QDialog*);

template <class TPage> TMyOptionsBaseFrame* MakePage(QDialog* AOwner)
{
    return new TPage(AOwner);
}

// The pages this program has so far; the others are left out of the tree.
TPageFactory PageFactory(int AIndex)
{
    switch (AIndex) {
    case 9:
        return &MakePage<TOptionsEditorAdditionalKeywordsFrame>;
    case 14:
        return &MakePage<TOptionsEditorCompletionProposalSnippetsFrame>;
    case 18:
        return &MakePage<TOptionsEditorHighlightLineFrame>;
    default:
        return nullptr;
    }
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

bool TOptionsForm::PageBuilt(int AIndex)
{
    return PageFactory(AIndex) != nullptr;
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

    FPageHost = new QWidget;
    auto* hostLayout = new QVBoxLayout(FPageHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    FScrollBox = new TMyScrollBox;
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setWidget(FPageHost);
    FSplitter = new QSplitter(Qt::Horizontal);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->addWidget(FTree);
    FSplitter->addWidget(FScrollBox);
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
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            ChangeFrame(AItem->data(0, IndexRole).toInt(), true);
    });
    ApplyAlphaBlend(this);
    CreateTree();
}

TOptionsForm::~TOptionsForm()
{
    qDeleteAll(FPages);
}

void TOptionsForm::CreateTree()
{
    const QList<TOptionsPageRow>& table = PageTable();
    // A node is shown when its page is built or a page below it is.
    QSet<QString> shown;
    for (const TOptionsPageRow& row : table)
        if (PageBuilt(row.Index)) {
            QString path = QString::fromUtf16(row.Path);
            while (!path.isEmpty()) {
                shown.insert(path);
                const qsizetype bar = path.lastIndexOf(u'|');
                path = bar < 0 ? QString() : path.left(bar);
            }
        }
    const QSignalBlocker block(FTree);
    FTree->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const TOptionsPageRow& row : table) {
        const QString path = QString::fromUtf16(row.Path);
        if (!shown.contains(path))
            continue;
        const qsizetype bar = path.lastIndexOf(u'|');
        QTreeWidgetItem* parent = bar < 0 ? nullptr : nodes.value(path.left(bar));
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
        node->setText(0, path.mid(bar + 1));
        node->setData(0, IndexRole, row.Index);
        nodes.insert(path, node);
    }
    if (FTree->topLevelItemCount() > 0)
        FTree->setCurrentItem(FTree->topLevelItem(0));
}

TMyOptionsBaseFrame* TOptionsForm::Page(int AIndex)
{
    if (TMyOptionsBaseFrame* page = FPages.value(AIndex))
        return page;
    const TPageFactory factory = PageFactory(AIndex);
    if (!factory)
        return nullptr;
    TMyOptionsBaseFrame* page = factory(this);
    FPageHost->layout()->addWidget(page);
    FPages.insert(AIndex, page);
    return page;
}

QString TOptionsForm::NodeCaptionPath(const QTreeWidgetItem* AItem) const
{
    QStringList captions;
    for (; AItem; AItem = AItem->parent())
        captions.prepend(AItem->text(0));
    return captions.join(QStringLiteral("  >  "));
}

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
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        page->HideFrame();
    if (TMyOptionsBaseFrame* page = Page(AFrameIndex)) {
        if (auto* keywords = dynamic_cast<TOptionsEditorAdditionalKeywordsFrame*>(page))
            keywords->GetToolbarItems(); // this page reads the file each time it is selected
        page->ShowFrame(false);
        if (!AControlName.isEmpty())
            page->SetControlFocus(AControlName);
    }
    const QTreeWidgetItem* current = FTree->currentItem();
    SetFormCaption(this, current ? FCaption + QStringLiteral("  >  ") + NodeCaptionPath(current) : FCaption);
    FChangingFrame = false;
}

bool TOptionsForm::Execute(const QList<QAction*>& AActionList, TImageList* AImageList16)
{
    FActionList = AActionList;
    FImageList16 = AImageList16;
    Translate();
    FCaption = windowTitle();
    exec();
    const bool ok = result() == QDialog::Accepted;
    if (!ok) {
        // The caller wrote the options to the main file before opening the window.
        OptionsContainer()->ReadIniFile();
        RefreshPages();
    }
    WriteIniSizePositions();
    WriteSelectedIndex();
    FreePages();
    OptionsContainer()->SupportedFileExtensions(true);
    return ok;
}

void TOptionsForm::FormShow()
{
    ReadIniSizePositions();
    int index = 0;
    if (const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile())
        index = ini->ReadInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 0);
    // A stored page that this program does not have shows the first one that it has.
    if (!PageBuilt(index) && FTree->topLevelItemCount() > 0) {
        QTreeWidgetItemIterator it(FTree);
        while (*it && !PageBuilt((*it)->data(0, IndexRole).toInt()))
            ++it;
        index = *it ? (*it)->data(0, IndexRole).toInt() : 0;
    }
    ChangeFrame(index, false);
}

void TOptionsForm::done(int AResult)
{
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
    OptionsContainer()->ReadIniFile(filename);
    RefreshPages();
}

void TOptionsForm::SaveOptionsFileAs()
{
    const QString filename = AskSaveFilename();
    if (filename.isEmpty())
        return;
    for (TMyOptionsBaseFrame* page : std::as_const(FPages))
        page->PostData();
    try {
        const QString main = MainIniFilename();
        if (QFileInfo(filename).absoluteFilePath() != QFileInfo(main).absoluteFilePath() && QFile::exists(main)) {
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
    FSplitter->setSizes({ treeWidth, std::max(width() - treeWidth, 1) });
    SetFormPosition(this, ini->ReadInteger(OptionsPosition, QStringLiteral("Left"), 0),
        ini->ReadInteger(OptionsPosition, QStringLiteral("Top"), 0), true);
}

void TOptionsForm::WriteIniSizePositions()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    ini->WriteInteger(OptionsSize, QStringLiteral("Width"), width());
    ini->WriteInteger(OptionsSize, QStringLiteral("Height"), height());
    ini->WriteInteger(OptionsPosition, QStringLiteral("Left"), x());
    ini->WriteInteger(OptionsPosition, QStringLiteral("Top"), y());
    ini->WriteInteger(OptionsSize, QStringLiteral("TreeWidth"), FTree->width());
    ini->UpdateFile();
}

void TOptionsForm::WriteSelectedIndex()
{
    const QTreeWidgetItem* current = FTree->currentItem();
    const std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!current || !ini)
        return;
    ini->WriteInteger(
        QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), current->data(0, IndexRole).toInt());
    ini->UpdateFile();
}
