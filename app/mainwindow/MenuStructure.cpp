/*
 * Holds the main menu as one text and derives both the menu bar's tree and the drop-down menus
 * from it. ParseMenuText turns such a text into nodes, MainMenuTree keeps the parsed result for
 * the life of the program, and PopupMenuItems either parses a text of its own or copies a submenu
 * out of that tree with FindSubmenu. A change to the main menu text therefore also changes the
 * drop-downs that are looked up in it. The lookups go by action name, so a renamed submenu has to
 * be renamed in the name lists and special cases below too.
 */
#include "app/mainwindow/MenuStructure.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Entries are separated by white space, and a line break counts as such, so one top-level menu per
// line is only layout. Brackets hold the submenu of the entry before them, "-" is a separator, and
// "[ ]" marks a submenu that is filled at run time. "@ToggleCase" is a submenu without an action
// of its own.
const char* const CMainMenuText = R"(
ActionFile [ ActionFileNew ActionFileOpen ActionFileReload ActionFileReopen [ ] ActionFileFavourites [ ] - ActionFileSave ActionFileSaveAs ActionFileSaveAll ActionFileUpload ActionFileClose [ ActionFileCloseActive ActionFileCloseAll ActionFileCloseAllOther ActionFileCloseModified ActionFileCloseSelected ActionFileCloseUnmodified ] - ActionFilePrint ActionFilePrintPreview ActionFileHTMLExport - ActionFileOpenInBrowser ActionFileOpenCommandPrompt ActionFileOpenCommandPromptItems [ ] ActionFileOpenFileExplorer ActionFileOpenPowerShell ActionFileOpenPowerShellItems [ ] - ActionFileInfo - ActionFileExit ]
ActionEdit [ ActionEditUndo ActionEditRedo - ActionEditCut ActionEditCopy ActionEditCopyWithLineNumbers ActionEditPaste ActionEditSelectAll - ActionEditInsert [ ActionEditInsertDateTime ActionEditInsertGUID ActionEditInsertHexColor ActionEditInsertTag ActionEditInsertLine ActionEditInsertNull ActionEditInsertText ActionEditInsertControlCharacter [ ActionEditInsertControlCharacterACK ActionEditInsertControlCharacterBS ActionEditInsertControlCharacterBEL ActionEditInsertControlCharacterCAN ActionEditInsertControlCharacterDLE ActionEditInsertControlCharacterDC1 ActionEditInsertControlCharacterDC2 ActionEditInsertControlCharacterDC3 ActionEditInsertControlCharacterDC4 ActionEditInsertControlCharacterEM ActionEditInsertControlCharacterETX ActionEditInsertControlCharacterEOT ActionEditInsertControlCharacterETB ActionEditInsertControlCharacterENQ ActionEditInsertControlCharacterESC ActionEditInsertControlCharacterFS ActionEditInsertControlCharacterFF ActionEditInsertControlCharacterGS ActionEditInsertControlCharacterLS ActionEditInsertControlCharacterNAK ActionEditInsertControlCharacterNEL ActionEditInsertControlCharacterPS ActionEditInsertControlCharacterRS ActionEditInsertControlCharacterSI ActionEditInsertControlCharacterSO ActionEditInsertControlCharacterSOH ActionEditInsertControlCharacterSTX ActionEditInsertControlCharacterSYN ActionEditInsertControlCharacterUS ActionEditInsertControlCharacterVT ActionEditInsertControlCharacterZWSP ] ActionEditInsertLineComment ActionEditInsertBlockComment ] ActionEditDelete [ ActionEditDeleteDuplicateLines ActionEditDeleteLine ActionEditDeleteBeginningOfLine ActionEditDeleteEndOfLine - ActionEditDeleteCharForward ActionEditDeleteWord ActionEditDeleteWordBackward ActionEditDeleteWordForward - ActionEditDeleteComments ActionEditDeleteEmptyLines ActionEditDeleteWhitespace ActionEditDeleteWhitespaceBackward ActionEditDeleteWhitespaceForward ] ActionEditConvert [ ActionEditConvertSplit ActionEditConvertJoin - ActionEditConvertLineWrap ActionEditTrim [ ActionEditTrimBoth ActionEditTrimLeft ActionEditTrimRight ] - ActionEditConvertTabsToSpaces ActionEditConvertSpacesToTabs - ActionEditConvertJSONToXML ActionEditConvertXMLToJSON ] ActionEditMove [ ActionEditIndentIncrease ActionEditIndentDecrease - ActionEditMoveLineDown ActionEditMoveLineUp - ActionEditMoveSelectionUp ActionEditMoveSelectionDown ActionEditMoveSelectionLeft ActionEditMoveSelectionRight - ActionEditMoveNextWord ActionEditMovePreviousWord ] @ToggleCase [ ActionEditToggleCase - ActionEditToggleCaseUpper ActionEditToggleCaseLower ActionEditToggleCaseAlternating ActionEditToggleCaseSentence ActionEditToggleCaseTitle - ActionEditToggleCaseKeywords [ ActionEditToggleCaseKeywordsUpper ActionEditToggleCaseKeywordsLower ActionEditToggleCaseKeywordsTitle ] ] - ActionEditEncode [ ActionEditEncodeASCIIDecimal ActionEditEncodeBase [ ActionEditEncodeBase32 ActionEditEncodeBase64 ActionEditEncodeBase64WithLineBreaks ActionEditEncodeBase85 ActionEditEncodeBase91 ActionEditEncodeBase128 ActionEditEncodeBase256 ActionEditEncodeBase1024 ActionEditEncodeBase4096 ] ActionEditEncodeBinary ActionEditEncodeHTML ActionEditEncodeHex ActionEditEncodeHexWithoutSpaces ActionEditEncodeOctal ActionEditEncodeRotate [ ActionEditEncodeRotate5 ActionEditEncodeRotate13 ActionEditEncodeRotate18 ActionEditEncodeRotate47 ] ActionEditEncodeURL ] ActionEditDecode [ ActionEditDecodeASCIIDecimal ActionEditDecodeBase [ ActionEditDecodeBase32 ActionEditDecodeBase64 ActionEditDecodeBase85 ActionEditDecodeBase91 ActionEditDecodeBase128 ActionEditDecodeBase256 ActionEditDecodeBase1024 ActionEditDecodeBase4096 ] ActionEditDecodeBinary ActionEditDecodeHex ActionEditDecodeHexWithoutSpaces ActionEditDecodeHTML ActionEditDecodeOctal ActionEditDecodeRotate [ ActionEditDecodeRotate5 ActionEditDecodeRotate13 ActionEditDecodeRotate18 ActionEditDecodeRotate47 ] ActionEditDecodeURL ] ActionEditEncrypt [ ActionEditEncryptAES ] ActionEditDecrypt [ ActionEditDecryptAES ] - ActionEditSort [ ActionEditSortAsc ActionEditSortDesc ActionEditSortRandom ] ActionEditFormatSQL ActionEditFormatJSON [ ActionEditFormatJSONMinify ActionEditFormatJSONIndent2 ActionEditFormatJSONIndent3 ActionEditFormatJSONIndent4 ] ActionEditFormatXML [ ActionEditFormatXMLFormat ActionEditFormatXMLMinify ] ActionEditValidateXML ActionEditTidy [ ActionEditTidyAnalyze ActionEditTidyRun ] ]
ActionSearch [ ActionSearchSearchButton ActionSearchFindPrevious ActionSearchFindNext ActionSearchFindAll - ActionSearchReplace ActionSearchReplaceNext ActionSearchReplaceAll - ActionSearchFindInFiles ActionSearchFindDuplicates - ActionSearchBookmarks ActionSearchToggleBookmarks [ ActionSearchToggleBookmark - ActionToggleBookmarks1 ActionToggleBookmarks2 ActionToggleBookmarks3 ActionToggleBookmarks4 ActionToggleBookmarks5 ActionToggleBookmarks6 ActionToggleBookmarks7 ActionToggleBookmarks8 ActionToggleBookmarks9 ActionToggleBookmarksN ] ActionSearchGoToBookmarks [ ActionGoToNextBookmark ActionGoToPreviousBookmark - ActionGoToBookmarks1 ActionGoToBookmarks2 ActionGoToBookmarks3 ActionGoToBookmarks4 ActionGoToBookmarks5 ActionGoToBookmarks6 ActionGoToBookmarks7 ActionGoToBookmarks8 ActionGoToBookmarks9 ] ActionSearchClearBookmarks - ActionSearchGoToLine - ActionSearchSpellCheck ActionSearchSpellCheckPreviousError ActionSearchSpellCheckNextError ]
ActionView [ ActionViewDirectory [ ActionViewDirectoryOpen ActionViewDirectoryEdit ActionViewDirectoryClose ] ActionViewSFTP [ ActionViewSFTPConnect ActionViewSFTPEdit ActionViewSFTPDisconnect ] - ActionViewFiles - ActionViewWordWrap ActionViewLineNumbers ActionViewSpecialChars ActionViewSelectionMode ActionViewMinimap ActionViewRuler ActionViewSplitMenu [ ActionViewSplitHorizontal ActionViewSplitVertical ] ActionViewHexEditor ActionViewBookmarkList ActionViewXMLTree - ActionViewSyncEdit ActionViewFullScreen - ActionViewFolding [ ActionViewFoldingNext ActionViewFoldingPrevious - ActionViewFoldingCollapseLine ActionViewFoldingCollapseAll ActionViewFoldingCollapseAllDownFromActiveLine ActionViewFoldingCollapseAllUpFromActiveLine - ActionViewFoldingExpandLine ActionViewFoldingExpandAll ActionViewFoldingExpandAllDownFromActiveLine ActionViewFoldingExpandAllUpFromActiveLine ] - ActionViewPreviousPage ActionViewNextPage ]
ActionTools [ ActionToolsOptions - ActionToolsASCIIArt ActionToolsAIChat ActionToolsCharacterMap ActionToolsClipboardHistory ActionToolsConvert ActionToolsExecute [ ] ActionToolsMacro [ ActionToolsMacroPlayback ActionToolsMacroPlaybackUntilEndOfFile ActionToolsMacroRecord ActionToolsMacroStop - ActionToolsMacroOpen ActionToolsMacroReopen [ ] - ActionToolsMacroSaveAs ] ActionToolsMagnifier ActionToolsSpeech [ ActionToolsStartSpeaking ActionToolsPauseSpeaking ActionToolsStopSpeaking ] ActionToolsTextCompare ActionToolsTranslate - ActionToolsLanguageEditor ]
ActionHelp [ ActionHelpShortcuts - ActionHelpCheckForUpdates ActionHelpVisitHomepage ActionHelpSendFeedback - ActionHelpAboutScrivelle ActionHelpLicense ]
)";

} // namespace

// Reads the text in one pass with a stack of open lists, the innermost last. "A [ B - C ] D" gives
// two nodes at the top: A with the children B, "-" and C, then D. Unbalanced brackets are
// tolerated, and names are not checked against existing actions.
QList<TMenuNode> ParseMenuText(const QString& AText)
{
    // Starts with one empty list, the top level. It is not popped, so last() and first() have a
    // list to return throughout.
    QList<QList<TMenuNode>> stack(1);
    QList<QString> openers;
    for (const QString& token : AText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (token == u'[') {
            // The matching "]" is then ignored as well if no other bracket is open: "[ A ]" gives
            // A at the top level.
            if (stack.last().isEmpty())
                continue; // "[" with no entry before it: ignored
            // The flag is set even if the brackets turn out to hold nothing. It is the only thing
            // that tells "X [ ]", an empty submenu, from the plain item "X".
            stack.last().last().Submenu = true;
            stack.append(QList<TMenuNode>());
        } else if (token == u']') {
            // A "]" with nothing open is dropped; popping here would take away the top level.
            if (stack.size() < 2)
                continue;
            // The finished list has to come off the stack first. Then last() is the parent list,
            // and its last entry is the one that opened the bracket, since nothing was added to
            // that list in between.
            QList<TMenuNode> children = stack.takeLast();
            stack.last().last().Children = std::move(children);
        } else {
            // A separator is stored like a name; FillMenu is what gives "-" its meaning.
            stack.last().append(TMenuNode { token, false, {} });
        }
    }
    // The innermost list is closed first: for "A [ B [ C", C goes into B and then B into A.
    while (stack.size() > 1) { // unclosed brackets close at the end
        QList<TMenuNode> children = stack.takeLast();
        stack.last().last().Children = std::move(children);
    }
    return stack.first();
}

// The text is parsed on the first call only. The reference stays valid until the program ends, and
// callers share the one tree, so a caller that wants other items has to work on a copy.
const QList<TMenuNode>& MainMenuTree()
{
    static const QList<TMenuNode> tree = ParseMenuText(QString::fromLatin1(CMainMenuText));
    return tree;
}

// Searches depth first and returns a copy of the first match's children, which the caller may
// reorder without touching ATree. An empty list means either that there is no such submenu or that
// it has no entries.
QList<TMenuNode> FindSubmenu(const QList<TMenuNode>& ATree, const QString& AAction)
{
    for (const TMenuNode& node : ATree) {
        // A plain item of that name does not count; the search goes on for one that opens a
        // submenu.
        if (node.Action == AAction && node.Submenu)
            return node.Children;
        // Emptiness is the only sign of a miss, so a nested match without children does not end
        // the search.
        if (QList<TMenuNode> found = FindSubmenu(node.Children, AAction); !found.isEmpty())
            return found;
    }
    return {};
}

// The names lack the "Action" prefix, which PopupMenuItems adds for its lookup. A new name needs
// either a row in explicitItems or a submenu called "Action" plus that name in the main menu;
// otherwise its drop-down comes out empty.
QStringList PopupMenuNames()
{
    return { "EditConvert", "EditCopy", "EditDecode", "EditDecrypt", "EditDelete", "EditEncode", "EditEncrypt",
        "EditFormatJSON", "EditFormatXML", "EditInsert", "EditMove", "EditSort", "EditTidy", "EditToggleCase",
        "FileClose", "FileFavourites", "FileOpenCommandPrompt", "FileOpenPowerShell", "FileReopen",
        "SearchGoToBookmarks", "SearchReplace", "SearchToggleBookmarks", "ToolsExecute", "ToolsMacro",
        "ToolsMacroReopen", "ToolsMagnifier", "ToolsSpeech", "ViewDirectory", "ViewFolding", "ViewSFTP", "ViewSplit" };
}

// These are the entries written with "[ ]" in the main menu text, the same ones FillMenu records
// in ARunTime. An entry added or renamed there has to be changed here too.
QStringList RunTimeSubmenus()
{
    return { "ActionFileReopen", "ActionFileFavourites", "ActionFileOpenCommandPromptItems",
        "ActionFileOpenPowerShellItems", "ActionToolsMacroReopen", "ActionToolsExecute" };
}

// Looks for the name among the explicit items, then handles the toggle-case menu, and finally
// searches the main menu. An unknown name gives an empty list.
QList<TMenuNode> PopupMenuItems(const QString& AName)
{
    // Rows for drop-downs that the main menu cannot supply as they are. ActionEditCopy,
    // ActionSearchReplace and ActionToolsMagnifier are plain items there with no submenu to copy,
    // the split submenu is named ActionViewSplitMenu, and EditFormatXML lists its two items in the
    // opposite order.
    static const QHash<QString, QString> explicitItems = {
        { "EditEncrypt", "ActionEditEncryptAES" },
        { "EditDecrypt", "ActionEditDecryptAES" },
        { "EditFormatXML", "ActionEditFormatXMLMinify ActionEditFormatXMLFormat" },
        { "EditCopy", "ActionEditCopy ActionEditCopyWithLineNumbers" },
        { "SearchReplace", "ActionSearchReplaceNext ActionSearchReplaceAll" },
        { "ViewSplit", "ActionViewSplitHorizontal ActionViewSplitVertical" },
        { "ToolsMagnifier",
            "ActionToolsMagnifierBorderStyle [ ActionToolsMagnifierBorderStyleDefault "
            "ActionToolsMagnifierBorderStyleFlat "
            "ActionToolsMagnifierBorderStyleNone ] ActionToolsMagnifierScaling [ ActionToolsMagnifierScaling2x "
            "ActionToolsMagnifierScaling4x ActionToolsMagnifierScaling8x ActionToolsMagnifierScaling16x ] "
            "ActionToolsMagnifierStyle [ ActionToolsMagnifierStyleLens ActionToolsMagnifierStyleRectangle ] - "
            "ActionToolsMagnifierClose" },
        // Filled at run time.
        { "ToolsExecute", "" },
        { "FileReopen", "" },
        { "FileFavourites", "" },
        { "FileOpenCommandPrompt", "" },
        { "FileOpenPowerShell", "" },
        { "ToolsMacroReopen", "" },
    };
    // A row here wins even if the main menu has a submenu of the same name, as it does for
    // EditFormatXML.
    if (const auto it = explicitItems.constFind(AName); it != explicitItems.cend())
        return ParseMenuText(*it);
    // The general lookup would find nothing, because ActionEditToggleCase is a plain item inside
    // the "@ToggleCase" submenu.
    if (AName == u"EditToggleCase")
        return FindSubmenu(MainMenuTree(), QStringLiteral("@ToggleCase"));
    QList<TMenuNode> items = FindSubmenu(MainMenuTree(), QStringLiteral("Action") + AName);
    // Captures the list by reference, so each call gives the position in the list as it is at that
    // moment, or -1 if the action is absent.
    const auto indexOf = [&items](const char* AAction) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Action == QLatin1String(AAction))
                return i;
        return -1;
    };
    // Two drop-downs differ from their main-menu submenus.
    if (AName == u"EditMove") {
        // The main menu has increase before decrease; the drop-down shows decrease first.
        const int inc = indexOf("ActionEditIndentIncrease"), dec = indexOf("ActionEditIndentDecrease");
        if (inc >= 0 && dec >= 0)
            items.swapItemsAt(inc, dec);
    } else if (AName == u"EditEncode") {
        const int html = indexOf("ActionEditEncodeHTML");
        if (html >= 0) {
            TMenuNode node = items.takeAt(html);
            // The index is looked up after takeAt, which has shifted the later items. HTML leaves
            // position 3, so ActionEditEncodeHexWithoutSpaces moves from 5 to 4 and HTML goes in
            // at 5, before octal, the order the decode menu has. If that item were absent, -1 + 1
            // would put HTML first.
            items.insert(indexOf("ActionEditEncodeHexWithoutSpaces") + 1, node);
        }
    }
    return items;
}
