/*
 * Supplies the built-in contents of the menu bar, the roll-out menu and the tool bar as lists of
 * strings. The menu bar and the roll-out menu share one table, which GroupItems expands into
 * "group:action" items; only the prefix of the group and a few left-out actions differ. The tool
 * bar has its own flat string that is just split at blanks. Nothing is stored between calls, so
 * each caller gets a list of its own that it may change.
 */
#include "app/foundation/types/DefaultBarItems.h"

namespace {

// One string per group: the group's name, a colon, then action names and "-" dividers separated by
// blanks. Neighbouring literals are joined into one string, so each piece but the last of a group
// must end with a blank, or two action names would run together. The comma ends a group; without
// it the next group's text would be read as more actions of this one.
const char* const CMenuBarItems[] = {
    "File: ActionFileNew ActionFileOpen ActionFileReopen ActionFileFavourites - ActionFileSave ActionFileSaveAs "
    "ActionFileSaveAll ActionFileUpload ActionFileClose - ActionFilePrint ActionFilePrintPreview ActionFileHTMLExport "
    "- "
    "ActionFileOpenInBrowser ActionFileOpenCommandPrompt ActionFileOpenFileExplorer ActionFileOpenPowerShell - "
    "ActionFileInfo - ActionFileExit",
    "Edit: ActionEditUndo ActionEditRedo - ActionEditCut ActionEditCopy ActionEditPaste ActionEditSelectAll - "
    "ActionEditInsert ActionEditDelete ActionEditConvert ActionEditMove ActionEditToggleCase - ActionEditEncode "
    "ActionEditDecode ActionEditEncrypt ActionEditDecrypt - ActionEditSort ActionEditFormatJSON ActionEditFormatSQL "
    "ActionEditFormatXML ActionEditTidy",
    "Search: ActionSearchSearchButton ActionSearchFindPrevious ActionSearchFindNext ActionSearchFindAll - "
    "ActionSearchReplace ActionSearchFindInFiles ActionSearchFindDuplicates - ActionSearchBookmarks "
    "ActionSearchToggleBookmarks ActionSearchGoToBookmarks ActionSearchClearBookmarks - ActionSearchGoToLine - "
    "ActionSearchSpellCheck ActionSearchSpellCheckPreviousError ActionSearchSpellCheckNextError",
    "View: ActionViewDirectory ActionViewSFTP - ActionViewFiles - ActionViewWordWrap ActionViewLineNumbers "
    "ActionViewSpecialChars ActionViewSelectionMode ActionViewMinimap ActionViewRuler ActionViewSplit "
    "ActionViewHexEditor ActionViewBookmarkList ActionViewXMLTree - ActionViewSyncEdit ActionViewFullScreen - "
    "ActionViewFolding - ActionViewPreviousPage ActionViewNextPage",
    "Tools: ActionToolsOptions - ActionToolsAIChat ActionToolsCharacterMap ActionToolsClipboardHistory "
    "ActionToolsConvert ActionToolsExecute ActionToolsMacro ActionToolsMagnifier ActionToolsRunCommandFile "
    "ActionToolsSpeech ActionToolsTextCompare ActionToolsTranslate - ActionToolsLanguageEditor",
    "Help: ActionHelpShortcuts - ActionHelpCheckForUpdates ActionHelpVisitHomepage ActionHelpSendFeedback - "
    "ActionHelpAboutScrivelle",
};

// Same notation without a group. Some names here have no entry in the menu table, such as
// ActionFileCloseActive, so the two lists have to be maintained separately.
const char* const CToolbarItems = "ActionFileNew ActionFileOpen - ActionFileSave ActionFileSaveAs ActionFileSaveAll "
                                  "ActionFileCloseActive ActionFileCloseAll - ActionFilePrint ActionFilePrintPreview - "
                                  "ActionViewDirectoryOpen ActionViewDirectoryClose ActionViewDirectoryEdit - "
                                  "ActionEditIndentIncrease ActionEditIndentDecrease - ActionEditSortAsc "
                                  "ActionEditSortDesc - ActionEditToggleCase - ActionEditUndo ActionEditRedo - "
                                  "ActionSearchSearchButton ActionSearchReplace ActionSearchFindInFiles - "
                                  "ActionViewWordWrap ActionViewLineNumbers ActionViewSpecialChars "
                                  "ActionViewSelectionMode ActionViewMinimap ActionViewRuler ActionViewSplit - "
                                  "ActionToolsSelectForTextCompare - ActionFileInfo ActionFileOpenInBrowser";

// Expands the table in its own order. With the prefix "TabSheet", the line "Help:
// ActionHelpShortcuts - ..." has its colon at 4 and yields "TabSheetHelp:ActionHelpShortcuts",
// then "TabSheetHelp:-", and so on.
QStringList GroupItems(const QString& APrefix, bool ARollOut)
{
    QStringList items;
    for (const char* line : CMenuBarItems) {
        const QString text = QString::fromLatin1(line);
        const int colon = text.indexOf(u':');
        const QString group = APrefix + text.left(colon);
        // The text after the colon starts with a blank; skipping empty parts keeps that from
        // becoming an item with no action.
        const QStringList actions = text.mid(colon + 1).split(u' ', Qt::SkipEmptyParts);
        for (const QString& action : actions) {
            // The roll-out menu has no upload item and ends its Edit group with Sort.
            if (ARollOut
                && (action == u"ActionFileUpload" || action == u"ActionEditFormatJSON"
                    || action == u"ActionEditFormatSQL" || action == u"ActionEditFormatXML"
                    || action == u"ActionEditTidy"))
                continue;
            // Dividers are copied as they stand, whatever was left out around them. That works
            // because the upload action sits between two others and the left-out Edit actions
            // follow Sort at the end of the group; leaving out a whole section would put two
            // dividers side by side.
            items.append(group + u':' + action);
        }
    }
    return items;
}

} // namespace

QStringList DefaultMenuBarItems()
{
    return GroupItems(QStringLiteral("TabSheet"), false);
}

QStringList DefaultRollOutMenuItems()
{
    return GroupItems(QStringLiteral("RollOutPanel"), true);
}

QStringList DefaultToolbarItems()
{
    return QString::fromLatin1(CToolbarItems).split(u' ', Qt::SkipEmptyParts);
}
