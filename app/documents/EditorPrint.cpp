// Printing the active document: the print engine is given a detached copy of the text
// with the print settings' font, colour theme, header and footer; the preview form shows
// the pages.

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/printing/PrintPreviewForm.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/printing/InkoryPrint.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintSection.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryFonts.h"
#include "platform/runtime/Font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

#include <memory>

namespace {

// A language constant can come back empty; the built-in text then stands in, so that the header or
// footer item is not printed blank.
QString TextOr(const QString& AText, const QString& ABuiltIn)
{
    return AText.isEmpty() ? ABuiltIn : AText;
}

// APosition: 0 footer left, 1 footer right, 2 header left, 3 header right; other values
// leave the item out.
void AddItem(TInkoryPrint* AEngine, int APosition, const QString& AText, TFont* AFont)
{
    if (APosition < 0 || APosition > 3)
        return;
    // Positions below 2 go to the footer and the rest to the header; within each, even means left
    // and odd means right. So 3 picks the header, since 3 is not below 2, and right alignment,
    // since 3 % 2 is 1.
    TInkorySection* section = APosition < 2 ? static_cast<TInkorySection*>(AEngine->Footer())
                                            : static_cast<TInkorySection*>(AEngine->Header());
    section->Add(AText, AFont, APosition % 2 == 0 ? taLeftJustify : taRightJustify, 1);
}

// "/docs/notes.txt" gives "/docs/notes.pdf", while a title without an absolute path, such as
// "Untitled", gives "Untitled.pdf" in the home folder. An empty title ends up as "document.pdf"
// there.
QString PDFFileNameFor(const QString& ATitle)
{
    const QFileInfo info(ATitle);
    const QString folder = info.isAbsolute() ? info.absolutePath() : QDir::homePath();
    // Only the last extension is dropped, so "a.tar.gz" becomes "a.tar.pdf". A name such as
    // ".profile" has an empty base, so the whole file name is kept and gives ".profile.pdf".
    const QString base = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(folder).filePath((base.isEmpty() ? QStringLiteral("document") : base) + QStringLiteral(".pdf"));
}

} // namespace

// Leaves the engine untouched when there is no active editor. Otherwise it replaces the text copy,
// the title and the header and footer items, so it can run again on the same engine.
void TEditor::InitializeEditorPrint(TInkoryPrint* AEditorPrint)
{
    TInkory* editor = GetActiveEditor();
    if (!editor || !AEditorPrint)
        return;
    TOptionsContainer* o = OptionsContainer();
    TFont font;
    // Changes go to a local font, so the editor's own stays as it is; the name and the size are
    // overridden independently of each other.
    font.Assign(editor->Fonts()->Text());
    if (!o->PrintUseEditorFont())
        font.SetName(o->PrintFontName());
    if (!o->PrintUseEditorFontSize())
        font.SetSize(o->PrintFontSize());

    // The engine owns the copy and keeps it as long as it prints from it.
    auto copy = std::make_unique<TInkory>(nullptr);
    SetHighlighterColors(copy.get(), o->PrintColorTheme());
    if (editor->Highlighter() && !editor->Highlighter()->Name().isEmpty())
        SetHighlighter(copy.get(), editor->Highlighter()->Name());
    copy->SetText(editor->Text());
    AEditorPrint->SetEditor(copy.release());

    // The title is used twice: as the file name item below, and in PrintPreview to name the PDF. A
    // document without a full file name takes it from its tab caption.
    QString title = editor->FullFilename();
    if (title.isEmpty()) {
        QString caption = FPageControl->tabText(FPageControl->indexOf(GetActivePage()));
        // A trailing '~' on the tab is not part of the name: "Untitled~" is passed on as
        // "Untitled".
        if (caption.endsWith(u'~'))
            caption.chop(1);
        title = GetDocumentCaption(caption, false);
    }
    AEditorPrint->SetTitle(title);

    // Items are only ever added below, so without clearing, a second run on the same engine would
    // repeat them.
    AEditorPrint->Header()->Clear();
    AEditorPrint->Footer()->Clear();
    TLanguageDataModule* language = LanguageDataModule();
    QString printedBy = TextOr(language->GetConstant(QStringLiteral("PrintedBy")), QStringLiteral("Printed by %s"));
    // Plain text replacement, not printf formatting: a translation that lacks "%s" is printed as
    // it stands.
    printedBy.replace(QLatin1String("%s"), QCoreApplication::applicationName());
    AddItem(AEditorPrint, o->PrintPrintedBy(), printedBy, &font);
    // The $...$ marks are handed to the engine as written; nothing here fills them in.
    AddItem(AEditorPrint, o->PrintPageNumber(),
        o->PrintShowOnlyPageNumber() ? QStringLiteral("$PAGENUM$")
                                     : TextOr(language->GetConstant(QStringLiteral("PreviewFilePage")),
                                         QStringLiteral("Page: $PAGENUM$ of $PAGECOUNT$")),
        &font);
    AddItem(AEditorPrint, o->PrintFilename(), title, &font);
    AddItem(AEditorPrint, o->PrintDateTime(), QStringLiteral("$DATE$ $TIME$"), &font);
    AEditorPrint->Header()->SetFrameTypes(
        o->PrintShowHeaderLine() ? TInkoryFrameTypes { ftLine } : TInkoryFrameTypes {});
    AEditorPrint->Footer()->SetFrameTypes(
        o->PrintShowFooterLine() ? TInkoryFrameTypes { ftLine } : TInkoryFrameTypes {});

    AEditorPrint->SetLineNumbers(o->PrintShowLineNumbers());
    AEditorPrint->SetWrap(o->PrintWordWrapLine());
    AEditorPrint->SetColors(o->PrintColors());
    AEditorPrint->Margins()->SetLeft(o->PrintMarginLeft());
    AEditorPrint->Margins()->SetTop(o->PrintMarginTop());
    AEditorPrint->Margins()->SetRight(o->PrintMarginRight());
    AEditorPrint->Margins()->SetBottom(o->PrintMarginBottom());
    AEditorPrint->SetLineNumbersInMargin(o->PrintLineNumbersInMargin());
    AEditorPrint->Header()->SetRomanNumbers(o->PrintUseRomanNumbers());
    AEditorPrint->Footer()->SetRomanNumbers(o->PrintUseRomanNumbers());
    AEditorPrint->SetFont(&font); // the engine copies it
}

void TEditor::PrintPreview()
{
    if (!GetActivePage())
        return;
    // HasPrinter, when set, decides in place of the system's printer list.
    const bool hasPrinter = HasPrinter ? HasPrinter() : !QPrinterInfo::availablePrinterNames().isEmpty();
    TPrintPreviewForm* form = PrintPreviewForm();
    // This has to come before the PDF step, which reads the title set here to build the file name.
    InitializeEditorPrint(form->EditorPrint());
    // Without a printer queue a PDF file can still be printed: beside the document, named
    // after it (or in the home folder for an unnamed one).
    if (!hasPrinter)
        form->PrintToPDF(PDFFileNameFor(form->EditorPrint()->Title()));
    // Qt ignores a change of modality on a visible window, so it is set before show(). That call
    // returns at once, so this method ends while the preview is still open.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}
