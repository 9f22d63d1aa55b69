/*
 * Shows file types as list lines of the form "description (masks)" and lets the masks of the
 * current line be edited below. The list texts themselves hold the edits: GetData fills them from
 * the options container, ListClick copies a line's masks into the edit box, ExtensionsChange
 * writes typing back into the line, and PutData turns the lines into the container's entries.
 */
#include "app/dialogs/options/OptionsFileTypesFrame.h"

#include "app/dialogs/options/OptionsListPage.h"
#include "app/foundation/options/FileTypeTexts.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The description of a file-type text: up to its first "(", trimmed.
QString Description(const QString& AText)
{
    const qsizetype bracket = AText.indexOf(u'(');
    return (bracket < 0 ? AText : AText.left(bracket)).trimmed();
}

} // namespace

TOptionsFileTypesFrame::TOptionsFileTypesFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
    , FList(CreateListTree(this, { tr("File Type") }, { 0 }))
    , FEditExtensions(new QLineEdit(this))
{
    setObjectName(QStringLiteral("OptionsFileTypesFrame"));
    FEditExtensions->setObjectName(QStringLiteral("EditExtensions"));
    auto* label = new QLabel(tr("Extensions"), this);
    label->setBuddy(FEditExtensions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 0, 5);
    layout->addWidget(FList, 1);
    auto* bottom = new QFormLayout;
    bottom->addRow(label, FEditExtensions);
    layout->addLayout(bottom);
    // The page fills the options area; the list scrolls by itself.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetFillsHost(true);
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] { ListClick(); });
    // textEdited fires for typing but not for setText, so ListClick filling the box does not write
    // back into the list.
    connect(FEditExtensions, &QLineEdit::textEdited, this, [this] { ExtensionsChange(); });
    Translate();
}

void TOptionsFileTypesFrame::GetData()
{
    const QList<TFileTypeText> texts = FileTypeTexts();
    const QStringList& fileTypes = OptionsContainer()->FileTypes();
    // Signals stay blocked during the refill, so ListClick is called by hand at the end; it also
    // empties the edit box when there are no lines.
    const QSignalBlocker block(FList);
    FList->clear();
    for (int i = 0; i < fileTypes.size(); ++i) {
        // Entries beyond the language texts use their own text after the first "=": "A=B (*.c)"
        // gives "B".
        const QString description = Description(i < texts.size() ? texts[i].Text : fileTypes[i].section(u'=', 1));
        auto* item = new QTreeWidgetItem(FList);
        item->setText(0, QStringLiteral("%1 (%2)").arg(description, TOptionsContainer::FileTypeMasks(fileTypes[i])));
    }
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
    ListClick();
}

void TOptionsFileTypesFrame::ListClick()
{
    const QTreeWidgetItem* item = FList->currentItem();
    FEditExtensions->setText(item ? TOptionsContainer::FileTypeMasks(item->text(0)) : QString());
}

void TOptionsFileTypesFrame::ExtensionsChange()
{
    QTreeWidgetItem* item = FList->currentItem();
    if (!item)
        return;
    const QString text = item->text(0);
    // Keeps the text through the first bracket: "SQL (*.sql)" with "*.pls" typed becomes "SQL
    // (*.pls)".
    item->setText(0, text.left(text.indexOf(u'(') + 1) + FEditExtensions->text() + u')');
}

void TOptionsFileTypesFrame::PutData()
{
    const QList<TFileTypeText> texts = FileTypeTexts();
    QStringList& fileTypes = OptionsContainer()->FileTypes();
    // One line per file type of the language module, in its order.
    const int count = std::min<int>(FList->topLevelItemCount(), int(texts.size()) - FileTypeOtherFilterCount);
    // The masks are read from the list, not from the entries cleared here. With 10 texts and a
    // FileTypeOtherFilterCount of 2, at most 8 lines are written.
    fileTypes.clear();
    for (int i = 0; i < count; ++i)
        fileTypes << QStringLiteral("%1=%2 (%3)")
                         .arg(texts[i].Name, Description(texts[i].Text),
                             TOptionsContainer::FileTypeMasks(FList->topLevelItem(i)->text(0)));
}
