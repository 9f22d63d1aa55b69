/*
 * Supplies option pages with list contents and small widget behaviours. The item functions return
 * closures, so a list is computed when the closure is called and reflects the options, languages
 * or dictionary files of that moment. The folder and browser buttons go through AddButtonBeside,
 * which rebuilds the edit's form row, so the page's layout must be in place before they are added.
 * Other behaviours hang on the widgets through connections or event filters, and the filter
 * objects are children of a widget and are deleted with it.
 */
#include "app/dialogs/options/EditorPageItems.h"

#include "app/dialogs/ShortcutList.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A key without a text shows as itself rather than as an empty list entry.
QString Constant(const char* AKey)
{
    const QString text = LanguageDataModule()->GetConstant(QLatin1String(AKey));
    return text.isEmpty() ? QLatin1String(AKey) : text;
}

// Keeps a button's enabled state equal to its edit's.
class TEnabledFollower : public QObject {
public:
    TEnabledFollower(QWidget* ASource, QWidget* AFollower)
        : QObject(AFollower)
        , FFollower(AFollower)
    {
        ASource->installEventFilter(this);
        AFollower->setEnabled(ASource->isEnabled());
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Qt sends EnabledChange also when a parent is switched, so disabling a whole group
        // reaches the button too. Returning false lets the edit handle the event as usual.
        if (AEvent->type() == QEvent::EnabledChange)
            FFollower->setEnabled(static_cast<QWidget*>(AWatched)->isEnabled());
        return false;
    }

private:
    QWidget* FFollower;
};

// The form layout that holds AWidget as one of its rows, searched through every layout
// nested in ALayout (a page's top rows sit in a form inside the page's own box layout).
QFormLayout* FormHolding(QLayout* ALayout, QWidget* AWidget)
{
    if (!ALayout)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(ALayout)) {
        int row = -1;
        QFormLayout::ItemRole role {};
        form->getWidgetPosition(AWidget, &row, &role);
        if (row >= 0)
            return form;
    }
    // Items that are widgets or spacers have no layout; the null test at the top ends the
    // recursion for them.
    for (int i = 0; i < ALayout->count(); ++i)
        if (QFormLayout* form = FormHolding(ALayout->itemAt(i)->layout(), AWidget))
            return form;
    return nullptr;
}

QToolButton* AddButtonBeside(QLineEdit* AEdit, const char* AName)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(AName));
    button->setText(QStringLiteral("..."));
    // Put edit and button on one line in place of the edit.
    QWidget* parent = AEdit->parentWidget();
    QFormLayout* form = parent ? FormHolding(parent->layout(), AEdit) : nullptr;
    if (form) {
        int row = -1;
        QFormLayout::ItemRole role {};
        // Row and role must be read before removeWidget, which forgets them, and the cell must be
        // empty before setLayout, since QFormLayout refuses an occupied one. removeWidget does not
        // delete the edit, and the layout gives the new button its parent.
        form->getWidgetPosition(AEdit, &row, &role);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        form->removeWidget(AEdit);
        line->addWidget(AEdit, 1);
        line->addWidget(button);
        form->setLayout(row, role, line);
    } else {
        // No row to share: the button keeps its own size just right of the edit.
        button->setParent(parent);
        button->adjustSize();
        // QRect's right edge is x + width - 1: an edit at x = 10 and 100 wide ends at 109, and the
        // button starts at 110.
        button->move(AEdit->geometry().topRight() + QPoint(1, 0));
    }
    new TEnabledFollower(AEdit, button);
    return button;
}

} // namespace

std::function<QStringList()> EncodingItems()
{
    return [] {
        // A temporary box collects the texts that FillEncodingsComboBox produces. Being a widget,
        // it ties the closure to the GUI thread.
        QComboBox box;
        FillEncodingsComboBox(&box);
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    };
}

std::function<QStringList()> ShortcutItems()
{
    return [] { return ShortcutListTexts(); };
}

std::function<QStringList()> ThemeItems()
{
    return [] { return OptionsContainer()->HighlighterColorStrings; };
}

std::function<QStringList()> HighlighterItems()
{
    return [] { return OptionsContainer()->HighlighterStrings; };
}

std::function<QStringList()> SQLHighlighterItems()
{
    return [] { return LanguageDataModule()->GetHighlighters().filter(QStringLiteral("SQL"), Qt::CaseSensitive); };
}

QStringList DictionaryNames(const QStringList& AFolders)
{
    QStringList names;
    // Folders count in the order given and files by name within each; a name found again later is
    // skipped. Only the last suffix is cut, so "en_US.dic" gives "en_US". A folder that does not
    // exist adds nothing.
    for (const QString& folder : AFolders)
        for (const QFileInfo& file : QDir(folder).entryInfoList({ QStringLiteral("*.dic") }, QDir::Files, QDir::Name))
            if (!names.contains(file.completeBaseName()))
                names << file.completeBaseName();
    return names;
}

std::function<QStringList()> DictionaryItems()
{
    return [] { return DictionaryNames({ GetDictionariesPath(), QStringLiteral("/usr/share/hunspell") }); };
}

std::function<QStringList()> CloseButtonItems()
{
    return [] {
        return QStringList { QObject::tr("No"), QObject::tr("Yes"), Constant("Active"), Constant("Inactive"),
            Constant("Hovered") };
    };
}

void SelectTextIgnoringCase(QComboBox* ABox, const QString& AText)
{
    // MatchFixedString ignores case unless told otherwise. Without a match the index is -1 and the
    // text shows as placeholder, so the user still sees it; a match clears the placeholder.
    const int index = ABox->findText(AText, Qt::MatchFixedString);
    ABox->setCurrentIndex(index);
    ABox->setPlaceholderText(index < 0 ? AText : QString());
}

void SelectSecondOfPair(QWidget* APage, const char* AFirst, const char* ASecond)
{
    auto* first = APage->findChild<QRadioButton*>(QLatin1String(AFirst));
    auto* second = APage->findChild<QRadioButton*>(QLatin1String(ASecond));
    // The second button is derived from the first, so the first must have its value before this
    // call.
    if (first && second)
        second->setChecked(!first->isChecked());
}

void KeepOnlyLowerCaseLetters(QLineEdit* AEdit)
{
    // User edits alone send textEdited, so the setText below does not call this again. Capitals
    // are dropped, not converted: "Ab1" becomes "b".
    QObject::connect(AEdit, &QLineEdit::textEdited, AEdit, [AEdit](const QString& AText) {
        QString kept;
        int cursor = AEdit->cursorPosition();
        for (qsizetype i = 0; i < AText.size(); ++i) {
            const QChar c = AText.at(i);
            if (c >= u'a' && c <= u'z')
                kept += c;
            else if (i < cursor)
                --cursor;
        }
        if (kept != AText) {
            AEdit->setText(kept);
            AEdit->setCursorPosition(std::max(cursor, 0));
        }
    });
}

void AddFolderButton(QWidget* APage, QLineEdit* AEdit, const char* AName)
{
    QToolButton* button = AddButtonBeside(AEdit, AName);
    QObject::connect(button, &QToolButton::clicked, APage, [APage, AEdit] {
        const QString folder = QFileDialog::getExistingDirectory(APage, QObject::tr("Select path"), AEdit->text());
        if (!folder.isEmpty())
            AEdit->setText(folder);
    });
}

void AddBrowserButton(QWidget* APage, QLineEdit* AEdit, const char* AName)
{
    QToolButton* button = AddButtonBeside(AEdit, AName);
    QObject::connect(button, &QToolButton::clicked, APage, [APage, AEdit] {
        const QString file = QFileDialog::getOpenFileName(APage, QObject::tr("Select browser"), QDir::currentPath());
        if (file.isEmpty())
            return;
        // The edit changes only after this test, so a refused file leaves the earlier entry.
        if (!QFileInfo(file).isExecutable()) {
            ReportErrorMessage(QObject::tr("\"%1\" is not a program.").arg(file));
            return;
        }
        AEdit->setText(file);
    });
}

void AddNewFileButtonImages(QComboBox* ABox)
{
    const TImageList& images = DataModuleImages()->ImageList16;
    // Item and image index agree only if the box is empty beforehand.
    for (int i = 0; i < 3; ++i)
        ABox->addItem(images.Icon(i), QString());
}

namespace {

// Opens and closes a group box by a click on its title; the title shows which it is.
class TCollapser : public QObject {
public:
    TCollapser(QGroupBox* ABox, bool AOpen)
        : QObject(ABox)
        , FBox(ABox)
        , FTitle(ABox->title())
    {
        ABox->installEventFilter(this);
        SetOpen(AOpen);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::MouseButtonPress)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // y counts from the top of the box: with a font 16 pixels high, a press at y = 20 toggles
        // and one at 21 goes on to the box. A press that toggles returns true and goes no further.
        if (mouse->position().y() > FBox->fontMetrics().height() + 4)
            return false;
        SetOpen(!FOpen);
        return true;
    }

private:
    void SetOpen(bool AOpen)
    {
        FOpen = AOpen;
        // Built from the title saved at construction, so arrows do not pile up; a title set from
        // outside later is lost at the next toggle.
        FBox->setTitle((AOpen ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) + FTitle.trimmed());
        // Hiding a direct child hides its descendants too and leaves their own visible flags
        // untouched for reopening.
        for (QWidget* child : FBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setVisible(AOpen);
        FBox->setFlat(!AOpen);
    }

    QGroupBox* FBox;
    QString FTitle;
    bool FOpen = true;
};

} // namespace

void MakeCollapsible(QGroupBox* ABox, bool AOpen)
{
    // The constructor shows or hides just the children present at that moment, so the box must be
    // filled first.
    if (ABox)
        new TCollapser(ABox, AOpen);
}
