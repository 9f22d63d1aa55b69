// What the editor pages do beyond binding one control to one option.
#include <QMenu> // before the bars: their items hold menus by pointer

#include "app/dialogs/options/EditorPageItems.h"
#include "app/dialogs/options/OptionsBarItemsFrame.h"
#include "app/dialogs/options/OptionsEditorAdditionalKeywordsFrame.h"
#include "app/dialogs/options/OptionsEditorBackupFrame.h"
#include "app/dialogs/options/OptionsEditorBookmarkListFrame.h"
#include "app/dialogs/options/OptionsEditorCompletionProposalFrame.h"
#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"
#include "app/dialogs/options/OptionsEditorHighlightLineFrame.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Confirm takes a page through its whole life in one call, so a test sets options before it and
// reads what was stored after it. Anything to be checked on the controls has to happen in AWork,
// while the page exists.
class EditorPages : public DialogsFixture {
protected:
    // Shows APage, runs AWork on it and stores it as OK does.
    template <class TPage> void Confirm(std::function<void(TPage*)> AWork)
    {
        QDialog owner;
        auto* page = new TPage(&owner);
        page->ShowFrame(false);
        AWork(page);
        // Set before DestroyFrame, which is the call that stores the controls: the owner's result
        // tells it that the dialog was left with OK.
        owner.setResult(QDialog::Accepted);
        page->DestroyFrame();
        // Deleting the page removes it from the owner's children, so the owner does not delete it
        // a second time.
        delete page;
    }
};

} // namespace

TEST_F(EditorPages, RadioGroupsOverOneIntegerNormaliseStoredValuesTheyLack)
{
    TOptionsContainer* o = OptionsContainer();
    // None of these values has a radio button. The page shows no button checked, and storing
    // replaces the value: 7 becomes 1, 5 and 9 become 2.
    o->SetBackupPath(7);
    o->SetBackupPostfix(5);
    o->SetBookmarkListSortBy(9);
    Confirm<TOptionsEditorBackupFrame>([](TOptionsEditorBackupFrame* APage) {
        for (const char* name : { "RadioButtonPathFile", "RadioButtonPathCustom", "RadioButtonSuffixNone",
                 "RadioButtonSuffixCounter", "RadioButtonSuffixDateAndTime" })
            EXPECT_FALSE(APage->Control<QRadioButton>(QLatin1String(name))->isChecked()) << name;
    });
    // No work is needed, as showing and storing the page is enough to replace the 9.
    Confirm<TOptionsEditorBookmarkListFrame>([](TOptionsEditorBookmarkListFrame*) {});
    EXPECT_EQ(o->BackupPath(), 1);
    EXPECT_EQ(o->BackupPostfix(), 2);
    EXPECT_EQ(o->BookmarkListSortBy(), 2);
}

TEST_F(EditorPages, BackupExtensionTakesOnlyLowerCaseLettersTypedOrPasted)
{
    Confirm<TOptionsEditorBackupFrame>([](TOptionsEditorBackupFrame* APage) {
        auto* edit = APage->Control<QLineEdit>(QStringLiteral("EditBackupFileExtension"));
        edit->clear();
        // The characters are filtered singly and the paste is not refused as a whole: dots,
        // slashes, the capital B and the 1 go, "a" and "k" remain.
        edit->insert(QStringLiteral("../Ba/k1")); // as a paste arrives
        EXPECT_EQ(edit->text(), QStringLiteral("ak"));
        edit->insert(QStringLiteral("z"));
        EXPECT_EQ(edit->text(), QStringLiteral("akz"));
    });
    EXPECT_EQ(OptionsContainer()->BackupFileExtension(), QStringLiteral("akz"));
}

TEST_F(EditorPages, ShortcutsMatchWithoutCaseAndUnlistedOnesAreKept)
{
    // ShortcutItems() returns a function, and the second pair of parentheses calls it for the
    // list.
    const QStringList items = ShortcutItems()();
    ASSERT_EQ(items.size(), 112);
    EXPECT_EQ(items.first(), QString());
    EXPECT_TRUE(items.contains(QStringLiteral("Shift+Ctrl+F1")));

    // Differs from the listed entry only in case, so the list's spelling is selected and is also
    // what gets stored.
    OptionsContainer()->SetCompletionProposalShortcut(QStringLiteral("shift+ctrl+f1"));
    Confirm<TOptionsEditorCompletionProposalFrame>([](TOptionsEditorCompletionProposalFrame* APage) {
        EXPECT_EQ(APage->Control<QComboBox>(QStringLiteral("ComboBoxShortcut"))->currentText(),
            QStringLiteral("Shift+Ctrl+F1"));
    });
    EXPECT_EQ(OptionsContainer()->CompletionProposalShortcut(), QStringLiteral("Shift+Ctrl+F1"));

    // The modifiers stand in the other order than in the list, so no entry matches. The value must
    // come back as it was, or pressing OK on an untouched page would lose the user's shortcut.
    OptionsContainer()->SetCompletionProposalShortcut(QStringLiteral("Ctrl+Shift+K"));
    Confirm<TOptionsEditorCompletionProposalFrame>([](TOptionsEditorCompletionProposalFrame*) {});
    EXPECT_EQ(OptionsContainer()->CompletionProposalShortcut(), QStringLiteral("Ctrl+Shift+K"));
}

TEST_F(EditorPages, DictionariesOfTheFoldersEachOnce)
{
    QDir(FDir.path()).mkpath(QStringLiteral("a"));
    QDir(FDir.path()).mkpath(QStringLiteral("b"));
    // en_GB is in both folders and must appear once; the .aff file must not count. Opening for
    // writing creates empty files, which will do because only the names matter.
    for (const char* file : { "a/en_GB.dic", "a/de_DE.dic", "a/de_DE.aff", "b/en_GB.dic", "b/fr_FR.dic" }) {
        QFile f(FDir.path() + u'/' + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The result is sorted over both folders, not folder by folder.
    EXPECT_EQ(DictionaryNames({ FDir.path() + QStringLiteral("/a"), FDir.path() + QStringLiteral("/b") }),
        QStringList({ "de_DE", "en_GB", "fr_FR" }));
}

TEST_F(EditorPages, ListAndBarItemPagesTakeTheMenuBarLook)
{
    TOptionsContainer* o = OptionsContainer();
    // With the system font and size switched off, the bars have to use the name and size set here.
    o->SetMenuBarButtonsUseSystemFont(false);
    o->SetMenuBarFontName(QStringLiteral("DejaVu Serif"));
    o->SetMenuBarButtonsUseSystemSize(false);
    o->SetMenuBarFontSize(14);
    // Gives false for a missing bar, an empty bar or an item without a button, so the loop below
    // can report the page by name instead of crashing.
    const auto takesMenuBarFont = [](TClickrow* ABar) {
        const QWidget* button = ABar && ABar->Items().Count() > 0 ? ABar->GetItem(0)->Button() : nullptr;
        return button && button->font().family() == u"DejaVu Serif" && button->font().pointSize() == 14;
    };
    QDialog owner;
    // The pages are created after the options are set and are not shown, so the look has to be
    // applied while they are constructed. The owner deletes them.
    const std::vector<std::pair<const char*, QWidget*>> pages = {
        { "additional keywords", new TOptionsEditorAdditionalKeywordsFrame(&owner) },
        { "snippets", new TOptionsEditorCompletionProposalSnippetsFrame(&owner) },
        { "highlight lines", new TOptionsEditorHighlightLineFrame(&owner) },
        { "menu-bar items", new TOptionsMenuBarFrame(&owner) },
    };
    for (const auto& [name, page] : pages)
        EXPECT_TRUE(takesMenuBarFont(page->findChild<TClickrow*>(QStringLiteral("Clickrow")))) << name;
}
