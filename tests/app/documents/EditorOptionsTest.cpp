/*
 * Checks how settings, and events in one view, act on documents already open in the editor
 * manager: tab behaviour, trimming, extra keywords, encoding checks on save, simple mode and
 * bookmarks in a split tab. A test usually sets an option, runs the editor call that should honour
 * it, and compares text, page state or the bytes on disk. Text(i) and Page(i) follow the order of
 * opening, so the order of the Open calls matters. Callbacks and queued answers take the place of
 * the user in dialogs and questions.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/marks/InkoryMarkList.h"

#include <functional>

class TEditorOptionsTest : public TDocumentsTest {
protected:
    // The TIniFile exists just for the duration of the callback, so AWrite must not keep the
    // reference. Reading works through it too: the keyword test ends by checking that a section is
    // gone.
    static void WriteMainIni(const std::function<void(TIniFile&)>& AWrite)
    {
        QString name;
        GetDataFilename(dfIni, QString(), name);
        TIniFile ini(name);
        AWrite(ini);
    }
};

TEST_F(TEditorOptionsTest, EachOptionReachesEveryDocumentTab)
{
    // Effect must return true exactly when the option is on, because the loop compares it with the
    // value just set. An effect that runs the other way is negated, as with UseCloseBtn: option on
    // means no button.
    struct TCase {
        const char* Name;
        std::function<void(TOptionsContainer*, bool)> Set;
        std::function<bool(TEditor*, TsTabSheet*)> Effect;
    };
    TOptionsContainer* o = OptionsContainer();
    const TCase cases[] = {
        { "MoveCaretAtTheEndAfterReload", [](TOptionsContainer* O, bool V) { O->SetMoveCaretAtTheEndAfterReload(V); },
            [](TEditor*, TsTabSheet* P) { return P->FMoveCaretAtTheEndAfterReload; } },
        { "ReloadAutomaticallyModifiedFiles",
            [](TOptionsContainer* O, bool V) { O->SetReloadAutomaticallyModifiedFiles(V); },
            [](TEditor*, TsTabSheet* P) { return P->FReloadAutomatically; } },
        { "ReloadAutomaticallyModifiedFilesOnlyOnLastLine",
            [](TOptionsContainer* O, bool V) { O->SetReloadAutomaticallyModifiedFilesOnlyOnLastLine(V); },
            [](TEditor*, TsTabSheet* P) { return P->FReloadAutomaticallyOnLastLine; } },
        { "TrimTrailingSpaces", [](TOptionsContainer* O, bool V) { O->SetTrimTrailingSpaces(V); },
            [](TEditor*, TsTabSheet* P) { return P->FTrimTrailingSpaces; } },
        { "DocDimReadOnlyWhenNotActive", [](TOptionsContainer* O, bool V) { O->SetDocDimReadOnlyWhenNotActive(V); },
            [](TEditor*, TsTabSheet* P) { return P->DimPage(); } },
        { "DocHideCloseButtonWhenCanCloseIsNotChecked",
            [](TOptionsContainer* O, bool V) { O->SetDocHideCloseButtonWhenCanCloseIsNotChecked(V); },
            [](TEditor*, TsTabSheet* P) { return !P->UseCloseBtn(); } },
        { "DocShowNewFileButton", [](TOptionsContainer* O, bool V) { O->SetDocShowNewFileButton(V); },
            [](TEditor* E, TsTabSheet*) { return E->PageControl()->isTabVisible(E->PageControl()->count() - 1); } },
        { "DocRightClickSelect", [](TOptionsContainer* O, bool V) { O->SetDocRightClickSelect(V); },
            [](TEditor* E, TsTabSheet*) { return E->PageControl()->RightClickSelect(); } },
        { "DocShowFileNameAsHint", [](TOptionsContainer* O, bool V) { O->SetDocShowFileNameAsHint(V); },
            [](TEditor* E, TsTabSheet* P) { return E->TabHint(P->PageIndex()).endsWith(QLatin1String(".txt")); } },
        { "ShowSearchMap", [](TOptionsContainer* O, bool V) { O->SetShowSearchMap(V); },
            [](TEditor*, TsTabSheet* P) { return P->FEditor->Search()->Map()->Visible(); } },
    };
    Editor->Open(File("a.txt", "a"));
    Editor->Open(File("b.txt", "b"));
    for (int i = 0; i < 2; ++i) {
        Text(i)->SetReadOnly(true); // so that dimming shows
        Page(i)->FCanClose = false; // so that hiding the close button shows
    }
    // Both values are tried, so an effect stuck at either one fails a pass. Ending on false also
    // leaves the option off before the next row starts.
    for (const TCase& c : cases) {
        for (const bool value : { true, false }) {
            c.Set(o, value);
            Editor->SetOptions();
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(c.Effect(Editor.get(), Page(i)), value) << c.Name << " " << value << " tab " << i;
        }
    }
    o->NoIni();
}

// What triggers trimming is the option going from off to on while Options() runs, not its being
// on. The first run turns "a  \nb\t\n" into "a\nb\n", while the read-only tab keeps its two
// blanks.
TEST_F(TEditorOptionsTest, ConfirmingTrimsTrailingBlanksOnlyWhenJustSwitchedOnAndNeverReadOnly)
{
    OptionsContainer()->SetTrimTrailingSpaces(false);
    Editor->Open(File("a.txt", "a  \nb\t\n"));
    Editor->Open(File("r.txt", "r  \n"));
    Text(1)->SetReadOnly(true);
    bool trimOn = true;
    // Plays the user's part: it changes the container while the dialog would be open, and its
    // return value says whether the dialog was confirmed. Options() hands that result back.
    Editor->Prompts().RunOptionsDialog = [&] {
        OptionsContainer()->SetTrimTrailingSpaces(trimOn);
        return true;
    };
    EXPECT_TRUE(Editor->Options());
    EXPECT_EQ(Text(0)->Text(), "a\nb\n");
    EXPECT_EQ(Text(1)->Text(), "r  \n");

    // Opened after the first run, so its blanks are still there when the second run finds the
    // option already on.
    Editor->Open(File("c.txt", "c  \n"));
    EXPECT_TRUE(Editor->Options()); // still on: nothing trimmed this time
    EXPECT_EQ(Text(2)->Text(), "c  \n");
    Editor->Prompts().RunOptionsDialog = [] { return false; };
    EXPECT_FALSE(Editor->Options());
}

TEST_F(TEditorOptionsTest, KeywordsAreGatheredPerHighlighterAndBadLinesSkipped)
{
    // An entry stored under this name counts for every highlighter asked about below, which is why
    // "everywhere" turns up for C++, Pascal and SQL alike.
    const QString all = LanguageDataModule()->GetConstant("AllHighlighters");
    WriteMainIni([&](TIniFile& AIni) {
        // An entry is a highlighter name, the separator @#/%& and the keyword. Entries 0 and 2
        // both belong to C++ and come back in stored order; entry 3 has no separator and must not
        // disturb the ones after it.
        AIni.WriteString("AdditionalKeywords", "0", "C++@#/%&alpha");
        AIni.WriteString("AdditionalKeywords", "1", "SQL@#/%&select2");
        AIni.WriteString("AdditionalKeywords", "2", "C++@#/%&beta");
        AIni.WriteString("AdditionalKeywords", "3", "no separator here");
        AIni.WriteString("AdditionalKeywords", "4", all + "@#/%&everywhere");
    });
    // With true the section is read although no change mark has been written; the calls with false
    // further down depend on the mark.
    Editor->AddAdditionalKeywords(true);
    QStringList keywords;
    Editor->EditorAdditionalKeywords(nullptr, "C++", keywords);
    EXPECT_EQ(keywords, QStringList({ "alpha", "beta", "everywhere" }));
    keywords.clear();
    Editor->EditorAdditionalKeywords(nullptr, "Pascal", keywords);
    EXPECT_EQ(keywords, QStringList({ "everywhere" }));

    // Rewritten without a change mark: ignored; with it: taken, and the mark goes.
    WriteMainIni([](TIniFile& AIni) { AIni.EraseSection("AdditionalKeywords"); });
    Editor->AddAdditionalKeywords(false);
    keywords.clear();
    Editor->EditorAdditionalKeywords(nullptr, "SQL", keywords);
    // The section is already erased from the file, so these two, "select2" and "everywhere", can
    // come only from what was gathered earlier.
    EXPECT_EQ(keywords.size(), 2);
    WriteMainIni([](TIniFile& AIni) { AIni.WriteBoolean("AdditionalKeywordsChanged", "Changed", true); });
    Editor->AddAdditionalKeywords(false);
    keywords.clear();
    Editor->EditorAdditionalKeywords(nullptr, "SQL", keywords);
    EXPECT_TRUE(keywords.isEmpty());
    // The mark has to be used up by the read, or later calls with false would read the section
    // again although nothing changed.
    WriteMainIni([](TIniFile& AIni) { EXPECT_FALSE(AIni.SectionExists("AdditionalKeywordsChanged")); });
}

TEST_F(TEditorOptionsTest, SavingAsksOnlyWhenTheEncodingCannotHoldACharacter)
{
    OptionsContainer()->SetCheckInternationalCharacters(true);
    // A lone 0xE9 at the end is an incomplete UTF-8 sequence, which is what forces the ANSI
    // reading. The other file holds the same word as valid UTF-8.
    const QString ansi = File("ansi.txt", "caf\xe9"); // not UTF-8: the ANSI code page
    const QString utf8 = File("utf8.txt", "caf\xc3\xa9");
    Editor->Open(ansi);
    Editor->Open(utf8);
    for (int i = 0; i < 2; ++i) {
        // Columns count from 1 and lines from 0, so column 5 is just behind the four characters of
        // the word.
        Text(i)->SetTextPosition({ 5, 0 });
        Edit(Text(i), QString::fromUtf8("\xe2\x82\xac")); // the euro sign: windows-1252 has it
    }
    Editor->SaveAll();
    EXPECT_TRUE(YesNoMessages.isEmpty());

    Text(0)->SetTextPosition({ 2, 0 });
    Edit(Text(0), QString::fromUtf8("\xce\xa9")); // omega: it has not
    // The caret is moved away from the omega at column 2, so finding it there after the refused
    // save proves that the save put it on the offending character.
    Text(0)->SetTextPosition({ 1, 0 });
    YesNoAnswers = { false };
    Editor->SetActivePage(Page(0));
    Editor->Save();
    ASSERT_EQ(YesNoMessages.size(), 1);
    EXPECT_TRUE(YesNoMessages[0].contains(ansi));
    EXPECT_TRUE(Text(0)->Modified());
    // The refused save must leave the file as SaveAll wrote it: 0x80 is the euro sign in
    // windows-1252, and no omega or substitute appears.
    EXPECT_EQ(ReadTestFile(ansi), "caf\xe9\x80");
    EXPECT_EQ(Text(0)->TextPosition(), (TInkoryTextPosition { 2, 0 }));

    Text(1)->SetTextPosition({ 1, 0 });
    Edit(Text(1), QString::fromUtf8("\xce\xa9"));
    Editor->SetActivePage(Page(1));
    Editor->Save();
    // Still the one message from the ANSI file: UTF-8 can hold the omega, so this save goes
    // through without asking.
    EXPECT_EQ(YesNoMessages.size(), 1);
    EXPECT_EQ(ReadTestFile(utf8),
        "\xce\xa9"
        "caf\xc3\xa9\xe2\x82\xac");
}

// The limit itself still counts as normal: with 10 set, ten characters open normally and eleven
// open in simple mode. The settings are made before the files are opened.
TEST_F(TEditorOptionsTest, SimpleModeStartsOnlyAboveTheSizeLimit)
{
    OptionsContainer()->SetFileSimpleModeEnabled(true);
    OptionsContainer()->SetFileSimpleModeSize(true);
    OptionsContainer()->SetFileMinUseSimpleModeSize(10);
    Editor->Open(File("ten.txt", "0123456789"));
    Editor->Open(File("eleven.txt", "0123456789A"));
    EXPECT_FALSE(Text(0)->SimpleMode());
    EXPECT_TRUE(Text(1)->SimpleMode());
    OptionsContainer()->NoIni();
}

TEST_F(TEditorOptionsTest, ABookmarkInOneViewOfASplitTabIsMirroredOnce)
{
    Editor->Open(File("a.txt", "0\n1\n2\n"));
    auto* split = new TInkory(Page(0)->PanelContent());
    split->SetText(Text(0)->Text());
    Page(0)->FSplitEditor = split;
    Editor->AssignEvents(split);
    int notices = 0;
    Editor->SetBookmarks = [&] { ++notices; };
    Text(0)->SetBookmark(3, { 1, 2 }, -1);
    TInkoryTextPosition mirrored;
    ASSERT_TRUE(split->GetBookmark(3, mirrored));
    EXPECT_EQ(mirrored.Line, 2);
    EXPECT_EQ(split->Bookmarks()->Count(), 1);
    // Setting the bookmark in one view also sets it in the other, yet that second change must not
    // be reported or mirrored back. One user action gives one notice.
    EXPECT_EQ(notices, 1);
    // The same rule in the other direction: a deletion in the split view removes the bookmark from
    // the main view and adds a single notice.
    split->DeleteBookmark(split->Bookmarks()->Find(3));
    EXPECT_EQ(Text(0)->Bookmarks()->Count(), 0);
    EXPECT_EQ(notices, 2);
}
