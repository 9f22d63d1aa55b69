/*
 * Table-driven tests of ApplyActionStates, which turns a snapshot of the window's inputs into
 * enabled, visible and checked flags on the main actions and returns the window title. A case
 * starts from the same editable document, changes a few inputs, has the states applied to the
 * fixture's actions and then looks the actions up by name. The options are read from a shared
 * container rather than passed in, so the tests that depend on them set them first and the fixture
 * calls NoIni around each test. The last test compares only the returned title.
 */
#include "app/mainwindow/ActionStates.h"

#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/CommandDispatcher.h"
#include "app/mainwindow/MainActions.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The baseline of the cases: one named, editable document that is unmodified and has nothing
// selected. Fields not set here keep the defaults of the struct, so a case needs to name only the
// inputs it is about.
TActionStateInputs EditableDocument()
{
    TActionStateInputs in;
    in.ControlExists = in.Shown = true;
    in.PageCount = 2; // one document and the new-document tab
    in.ClosableTab = in.CanClosePages = true;
    in.FileText = QStringLiteral("/srv/notes.txt");
    return in;
}

// One row of the table. Setup changes the baseline in place, and the lists hold action names. An
// action in none of the lists is not looked at, so a row claims nothing about the rest. The lists
// are filled by position, which is why a row about visibility has to write empty braces for
// Enabled and Disabled first; the later ones default to empty and can be left off.
struct StateCase {
    const char* Name;
    std::function<void(TActionStateInputs&)> Setup;
    QStringList Enabled;
    QStringList Disabled;
    QStringList Visible = {};
    QStringList Hidden = {};
    QStringList Checked = {};
    QStringList Unchecked = {};
};

class ActionStatesTest : public testing::Test {
protected:
    // The container behind OptionsContainer() lives outside the fixture, so an option set by one
    // test would otherwise still be there for the next one.
    void SetUp() override { OptionsContainer()->NoIni(); }
    void TearDown() override { OptionsContainer()->NoIni(); }
    QAction* A(const QString& AName) const
    {
        QAction* action = Actions.Action(AName);
        EXPECT_NE(action, nullptr) << AName.toStdString();
        return action;
    }
    // Starts from a new snapshot on each call, so no input carries over from an earlier case. The
    // actions do carry over, as they belong to the fixture. A failure message begins with the name
    // of the case, because the loop over the table gives them all the same source line.
    void Check(const StateCase& ACase)
    {
        TActionStateInputs in = EditableDocument();
        // Setup may also assign a default-constructed snapshot, which drops the whole baseline.
        // The rows without a text document do that.
        ACase.Setup(in);
        ApplyActionStates(Actions, in, QStringLiteral("Scrivelle"));
        for (const QString& name : ACase.Enabled)
            EXPECT_TRUE(A(name)->isEnabled()) << ACase.Name << ": " << name.toStdString();
        for (const QString& name : ACase.Disabled)
            EXPECT_FALSE(A(name)->isEnabled()) << ACase.Name << ": " << name.toStdString();
        for (const QString& name : ACase.Visible)
            EXPECT_TRUE(A(name)->isVisible()) << ACase.Name << ": " << name.toStdString();
        for (const QString& name : ACase.Hidden)
            EXPECT_FALSE(A(name)->isVisible()) << ACase.Name << ": " << name.toStdString();
        for (const QString& name : ACase.Checked)
            EXPECT_TRUE(A(name)->isChecked()) << ACase.Name << ": " << name.toStdString();
        for (const QString& name : ACase.Unchecked)
            EXPECT_FALSE(A(name)->isChecked()) << ACase.Name << ": " << name.toStdString();
    }

    // The order of these members matters: Actions receives the window and the dispatcher in its
    // constructor, so both must be built before it, and they are destroyed after it.
    QWidget Window;
    TCommandDispatcher Dispatcher;
    TMainActions Actions { &Window, Dispatcher };
};

} // namespace

TEST_F(ActionStatesTest, StatesByDocumentStateAndKind)
{
    const StateCase cases[] = {
        { "no document",
            [](TActionStateInputs& in) {
                in = TActionStateInputs();
                // By the counting of the baseline this is the new-document tab alone, so there is
                // nothing to close and no next page.
                in.PageCount = 1;
            },
            {},
            { "ActionEditUndo", "ActionEditRedo", "ActionFileSaveAs", "ActionFilePrint", "ActionFilePrintPreview",
                "ActionFileCloseActive", "ActionFileClose", "ActionViewNextPage", "ActionEditSelectAll" } },
        { "image page only",
            [](TActionStateInputs& in) {
                in = TActionStateInputs();
                // The same page count as the baseline, but without its control and closable-tab
                // flags. Close and Print must therefore come from the image page itself.
                in.PageCount = 2;
                in.ImageView = true;
            },
            { "ActionFileClose", "ActionFileCloseActive", "ActionFilePrint" },
            { "ActionFileSaveAs", "ActionEditCopy" } },
        { "two documents",
            [](TActionStateInputs& in) {
                // Two documents and the new-document tab. Next page is disabled in the first row,
                // where the count is 1.
                in.PageCount = 3;
                // CanRedo stays off, so this row also shows that Undo and Redo are decided
                // separately.
                in.CanUndo = true;
            },
            { "ActionViewNextPage", "ActionViewPreviousPage", "ActionEditUndo" }, { "ActionEditRedo" } },
        { "read-only with a selection",
            [](TActionStateInputs& in) { in.ReadOnly = in.Selection = in.ClipboardHasText = true; },
            { "ActionEditCopy", "ActionEditCopyWithLineNumbers", "ActionEditIndentIncrease",
                "ActionEditToggleCaseUpper", "ActionEditSelectAll" },
            { "ActionEditCut", "ActionEditPaste", "ActionEditTrim", "ActionEditInsert", "ActionEditDelete",
                "ActionEditSort", "ActionEditEncode", "ActionToolsMacroRecord", "ActionToolsMacro" } },
        { "column selection", [](TActionStateInputs& in) { in.Selection = in.ColumnMode = true; },
            { "ActionEditMoveSelectionUp", "ActionEditMoveSelectionLeft" }, {}, {}, {}, { "ActionViewSelectionMode" } },
        { "stream selection", [](TActionStateInputs& in) { in.Selection = true; }, {},
            { "ActionEditMoveSelectionUp", "ActionEditMoveSelectionRight" }, {}, {}, {},
            { "ActionViewSelectionMode" } },
        { "JSON document", [](TActionStateInputs& in) { in.DocumentKind = 1; }, {}, {}, { "ActionEditFormatJSON" },
            { "ActionEditFormatSQL", "ActionEditFormatXML", "ActionEditValidateXML" } },
        { "SQL document", [](TActionStateInputs& in) { in.DocumentKind = 3; }, {}, {}, { "ActionEditFormatSQL" },
            { "ActionEditFormatJSON" } },
        { "SVG document", [](TActionStateInputs& in) { in.DocumentKind = 7; }, {}, {},
            { "ActionEditFormatXML", "ActionEditValidateXML", "ActionViewXMLTree" }, {} },
        { "Tidy without its library", [](TActionStateInputs&) {}, {}, {}, {}, { "ActionEditTidy" } },
        { "Tidy with its library, HTML",
            [](TActionStateInputs& in) {
                in.TidyLibraryFound = true;
                // The kind is a bare number, and the row names tell which is meant: 1 for JSON, 3
                // for SQL, 5 for HTML and 7 for SVG. Tidy needs both the library and a fitting
                // kind. The row before lacks the library, and the row after has it but keeps the
                // default kind; both expect the action hidden.
                in.DocumentKind = 5;
            },
            {}, {}, { "ActionEditTidy" }, {} },
        { "Tidy with its library, plain text", [](TActionStateInputs& in) { in.TidyLibraryFound = true; }, {}, {}, {},
            { "ActionEditTidy" } },
        { "unnamed document", [](TActionStateInputs& in) { in.FileText.clear(); }, { "ActionFileRenameTab" },
            { "ActionFileProperties" }, { "ActionFileRenameTab" } },
        { "named document", [](TActionStateInputs&) {}, { "ActionFileProperties" }, { "ActionFileRenameTab" }, {},
            { "ActionFileRenameTab" } },
        { "unmodified, no results", [](TActionStateInputs&) {}, { "ActionToolsSelectForTextCompare" },
            { "ActionFileSave", "ActionFileSaveAll", "ActionSearchFindNext" } },
        { "modified with results", [](TActionStateInputs& in) { in.Modified = in.ModifiedEditors = in.Results = true; },
            { "ActionFileSave", "ActionFileSaveAll", "ActionFileCloseModified", "ActionSearchFindNext" },
            { "ActionToolsSelectForTextCompare" } },
        { "recording a macro", [](TActionStateInputs& in) { in.MacroRecording = true; }, { "ActionToolsMacroStop" },
            { "ActionToolsMacroPlayback" } },
        { "maximized is not full screen", [](TActionStateInputs&) {}, {}, {}, {}, {}, {}, { "ActionViewFullScreen" } },
        { "full screen", [](TActionStateInputs& in) { in.FullScreen = true; }, {}, {}, {}, {},
            { "ActionViewFullScreen" } },
        { "PDF at 50 %, last page",
            [](TActionStateInputs& in) {
                in = TActionStateInputs();
                in.PageCount = 2;
                // Save As is disabled for the bare defaults and for an image page, so its being
                // enabled in this row is due to the PDF view.
                in.PDFView = true;
                // The lower end of the zoom range: at 50 zooming out is disabled and zooming in is
                // not. The next row has the opposite at 400.
                in.PDFZoomPercent = 50;
                // Pages count from 1, so page 4 of 4 is the last one and has only a previous page.
                in.PDFPage = in.PDFPageCount = 4;
                in.PDFSearchCount = 3;
                // Hits count from 0, unlike pages. Index 1 of 3 is the middle hit, so searching
                // works in both directions.
                in.PDFSearchIndex = 1;
            },
            { "ActionPDFZoomIn", "ActionPDFPreviousPage", "ActionSearchFindNext", "ActionSearchFindPrevious",
                "ActionFileSaveAs" },
            { "ActionPDFZoomOut", "ActionPDFNextPage" } },
        { "PDF at 400 %, last hit",
            [](TActionStateInputs& in) {
                in = TActionStateInputs();
                in.PageCount = 2;
                in.PDFView = true;
                in.PDFZoomPercent = 400;
                // Page 1 is the first, so only the next page can be reached.
                in.PDFPage = 1;
                in.PDFPageCount = 4;
                in.PDFSearchCount = 3;
                // The last of three hits (0, 1, 2). Find Next is disabled here, so the search does
                // not wrap around to the first hit.
                in.PDFSearchIndex = 2;
            },
            { "ActionPDFZoomOut", "ActionPDFNextPage", "ActionSearchFindPrevious", "ActionEditSelectAll" },
            { "ActionPDFZoomIn", "ActionPDFPreviousPage", "ActionSearchFindNext", "ActionEditCut", "ActionEditCopy",
                "ActionEditPaste", "ActionFileSave" } },
        { "PDF with text selected on its page", [](TActionStateInputs& in) { in.PDFTextSelected = true; },
            { "ActionEditCopy" }, { "ActionEditCut", "ActionEditPaste" } },
        { "PDF form field focused, form changed",
            [](TActionStateInputs& in) { in.PDFFormFieldFocused = in.PDFModified = in.ClipboardHasText = true; },
            { "ActionEditCut", "ActionEditCopy", "ActionEditPaste", "ActionEditSelectAll", "ActionFileSave" }, {} },
    };
    // The rows run on the same actions, so each one must also undo what the row before left
    // behind. "column selection" checks ActionViewSelectionMode, for example, and "stream
    // selection" right after it expects it unchecked.
    for (const StateCase& c : cases)
        Check(c);
}

TEST_F(ActionStatesTest, GlobalSearchTextEnablesFindUnlessSearchIsPerFile)
{
    // The same baseline has Find Next disabled in the table above, so the text "abc" is what
    // enables it here.
    OptionsContainer()->FileSpecificSearchText = QStringLiteral("abc");
    OptionsContainer()->SetFileSpecificSearch(false);
    Check({ "global search text", [](TActionStateInputs&) {}, { "ActionSearchFindNext", "ActionSearchFindAll" }, {} });
    // The text is still "abc". Only the switch has changed, and with it the search text no longer
    // counts for a file without results.
    OptionsContainer()->SetFileSpecificSearch(true);
    Check({ "per-file search", [](TActionStateInputs&) {}, {}, { "ActionSearchFindNext" } });
    // The baseline is not a JSON document, so the formatter would be hidden without this option.
    OptionsContainer()->SetJSONFormatterAlwaysVisible(true);
    Check({ "JSON formatter always", [](TActionStateInputs&) {}, {}, {}, { "ActionEditFormatJSON" } });
}

TEST_F(ActionStatesTest, TitleFollowsTheTitleBarOptions)
{
    // One snapshot serves the whole test, and the option changes add up from step to step, so the
    // order of the steps matters.
    TActionStateInputs in = EditableDocument();
    EXPECT_EQ(ApplyActionStates(Actions, in, QStringLiteral("Scrivelle")).Title,
        QStringLiteral("Scrivelle - /srv/notes.txt"));
    OptionsContainer()->SetTitleBarApplicationNameVisible(false);
    EXPECT_EQ(ApplyActionStates(Actions, in, QStringLiteral("Scrivelle")).Title, QStringLiteral("/srv/notes.txt"));
    // Both parts are off now, which must give an empty title and no leftover separator.
    OptionsContainer()->SetTitlebarFilenameVisible(false);
    EXPECT_EQ(ApplyActionStates(Actions, in, QStringLiteral("Scrivelle")).Title, QString());
    OptionsContainer()->SetTitleBarApplicationNameVisible(true);
    // The file name option is still off from above and the name is empty too, so the application
    // name stands alone, without " - ".
    in.FileText.clear();
    EXPECT_EQ(ApplyActionStates(Actions, in, QStringLiteral("Scrivelle")).Title, QStringLiteral("Scrivelle"));
}
