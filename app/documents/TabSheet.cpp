/*
 * Holds one document's page and keeps its tab in step. The page stores caption, modified mark and
 * missing-file flag itself and writes them to the tab found through PageControl and PageIndex, so
 * they can be set while the page is in no tab widget. It also remembers the path last resolved for
 * a file name and reports which file it shows.
 */
#include "app/documents/TabSheet.h"

#include "app/documents/BookmarksFile.h"
#include "app/documents/DocumentPaths.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/core/control/CustomInkory.h"

#include <QTabWidget>
#include <QVBoxLayout>

TsTabSheet::TsTabSheet(QWidget* AParent)
    : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A thin accent strip at the top of the page, then the document's own panel.
    FPanelTop = new QWidget(this);
    FPanelTop->setFixedHeight(2);
    FPanelTop->setAutoFillBackground(true);
    FPanelTop->setBackgroundRole(QPalette::Highlight);
    FPanelContent = new QWidget(this);
    auto* content = new QVBoxLayout(FPanelContent);
    content->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPanelTop);
    layout->addWidget(FPanelContent, 1);
}

TsTabSheet::~TsTabSheet()
{
    // The split view lets go of the main view's document before either control goes.
    if (FSplitEditor)
        FSplitEditor->RemoveChainedEditor();
}

// Climbs to the nearest QTabWidget, because a page's direct parent is the tab widget's inner
// stack, not the tab widget.
QTabWidget* TsTabSheet::PageControl() const
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* control = qobject_cast<QTabWidget*>(parent))
            return control;
    return nullptr;
}

int TsTabSheet::PageIndex() const
{
    const QTabWidget* control = PageControl();
    return control ? control->indexOf(const_cast<TsTabSheet*>(this)) : -1;
}

QString TsTabSheet::Caption() const
{
    return FMarked ? FCaption + u'~' : FCaption;
}

void TsTabSheet::SetCaption(const QString& ABase, bool AMarked)
{
    FCaption = ABase;
    FMarked = AMarked;
    // An index of 0 or more also proves that PageControl() is not null.
    const int index = PageIndex();
    // An unchanged text leaves the tab bar alone: each change lays out all its tabs.
    if (index >= 0 && PageControl()->tabText(index) != TabText())
        PageControl()->setTabText(index, TabText());
}

QString TsTabSheet::TabText() const
{
    const QString text = FFileMissing ? tr("%1 (deleted)").arg(Caption()) : Caption();
    // A single & would mark a shortcut letter in the tab text, so a&b is passed as a&&b.
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

void TsTabSheet::SetFileMissing(bool AValue)
{
    if (FFileMissing == AValue)
        return;
    FFileMissing = AValue;
    const int index = PageIndex();
    if (index < 0)
        return;
    PageControl()->setTabText(index, TabText());
    PageControl()->setTabToolTip(index,
        AValue ? tr("The file was deleted outside the program. The text shown is now its only copy; "
                    "saving writes the file again.")
               : QString());
}

bool TsTabSheet::TabVisible() const
{
    const int index = PageIndex();
    return index >= 0 && PageControl()->isTabVisible(index);
}

void TsTabSheet::SetTabVisible(bool AValue)
{
    const int index = PageIndex();
    if (index >= 0)
        PageControl()->setTabVisible(index, AValue);
}

// Resolves the path only when the name differs from the remembered one or the remembered path is
// empty, so an empty result is asked for again. The reference is to FPath, which SetDocumentPath
// or a later call with another name overwrites; copy it to keep it.
const QString& TsTabSheet::DocumentPathOf(const QString& AFilename) const
{
    if (AFilename != FPathName || (FPath.isEmpty() && !AFilename.isEmpty())) {
        FPathName = AFilename;
        FPath = DocumentPath(AFilename);
    }
    return FPath;
}

void TsTabSheet::SetDocumentPath(const QString& AFilename, const QString& APath)
{
    FPathName = AFilename;
    FPath = APath;
}

void TsTabSheet::SaveBookmarks()
{
    // The :: picks the free function; without it the name would find this method, which takes no
    // arguments.
    if (FEditor)
        ::SaveBookmarks(FEditor);
}

QString TsTabSheet::DocumentFilename() const
{
    if (FEditor)
        return FEditor->FullFilename();
    if (FLeafview)
        return FLeafview->Filename();
    if (FImage32)
        return FBitmap32Filename;
    return QString();
}
