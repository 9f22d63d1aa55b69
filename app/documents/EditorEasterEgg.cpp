/*
 * Opens a new tab captioned "Easter.egg", hides the line markers, margins, caret and scroll bars
 * of its text control, switches multi-caret editing off and gives it a bold fixed-pitch font. A
 * TEasterEgg created on that control then takes over and is handed back to the caller.
 */
#include "app/documents/EasterEgg.h"
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/TabSheet.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "platform/runtime/Font.h"

#include <QFontDatabase>

TEasterEgg* TEditor::EasterEgg()
{
    TEditorBusy busy(this);
    TEditorOpenParams params = TEditorOpenParams::New();
    params.Caption = QStringLiteral("Easter.egg");
    TsTabSheet* tab = CreateTabSheet(params);
    // The set-up below works on the tab's own control, so without a tab or control the caller gets
    // nullptr.
    if (!tab || !tab->FEditor)
        return nullptr;
    TInkory* editor = tab->FEditor;
    editor->ActiveLine()->SetVisible(false);
    editor->LeftMargin()->SetVisible(false);
    editor->RightMargin()->SetVisible(false);
    editor->Selection()->SetVisible(false);
    editor->Caret()->SetVisible(false);
    editor->Scroll()->SetBars(ssNone);
    editor->Caret()->MultiEdit()->SetActive(false);
    // The system's fixed-pitch font gives characters equal width, so columns line up.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    font.setBold(true);
    editor->Fonts()->Text()->SetFont(font);
    auto* egg = new TEasterEgg(editor); // a child of the control: it goes with the tab
    editor->setFocus();
    return egg;
}
