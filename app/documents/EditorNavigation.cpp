// Moving in the active document (bookmarks, lines, PDF pages), HTML export, XML
// validation and the links of documents.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/StringUtils.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "platform/runtime/Exception.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Strictly parsed web or mail addresses; everything else (file, javascript, a bare
// path, custom schemes) needs the user's word.
bool IsWebOrMailLink(const QString& ALink)
{
    // Strict parsing turns a malformed address down instead of repairing it, so a doubtful link
    // ends up at the question in OpenLink rather than passing as a web address.
    const QUrl url(ALink.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mail link has no host; its address is in the path, so "mailto:" with nothing after it
    // fails.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// A script is never run from a document, whatever the user answers.
bool IsScriptLink(const QString& ALink)
{
    // Parsed in the default tolerant mode, unlike the strict test above: a script with odd
    // characters after its scheme must still be recognised as one.
    const QString scheme = QUrl(ALink.trimmed()).scheme().toLower();
    return scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript");
}

} // namespace

void TEditor::GoToNextBookmark()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->GoToNextBookmark();
}

void TEditor::GoToPreviousBookmark()
{
    if (TInkory* editor = GetFocusedEditor())
        editor->GoToPreviousBookmark();
}

void TEditor::GoToBookmarks(int AIndex)
{
    // Bookmarks are numbered 1 to 9 here. The commands follow one another from GoToBookmark1, so
    // index 3 sends GoToBookmark1 + 2.
    if (AIndex < 1 || AIndex > 9)
        return;
    TInkory* editor = GetFocusedEditor();
    // A hidden text editor does not take the command; it falls through to the hex editor, which
    // counts its bookmarks from 0.
    if (editor && !editor->isHidden()) {
        editor->CommandProcessor(TInkoryCommand(TKeyCommands::GoToBookmark1 + AIndex - 1), QChar(), nullptr);
        return;
    }
    if (THexEditor* hex = GetFocusedHexEditor())
        hex->GoToBookmark(AIndex - 1);
}

void TEditor::GoToLine()
{
    TInkory* editor = GetFocusedEditor();
    if (!editor || !FPrompts.AskInteger)
        return;
    const bool fromOne = editor->LeftMargin()->LineNumbers()->StartFrom() != 0;
    const int count = editor->Lines() ? editor->Lines()->Count() : 0;
    int value = editor->TextPosition().Line + (fromOne ? 1 : 0);
    const int low = fromOne ? 1 : 0;
    // With 10 lines the range is 1 to 10, or 0 to 9 when numbering starts at 0. An empty document
    // gives a high equal to low, so the range is never upside down.
    const int high = std::max(fromOne ? count : count - 1, low);
    if (!FPrompts.AskInteger(LanguageConstant("GoToLine", "Go to line"), value, low, high))
        return;
    const int line = std::clamp(value - (fromOne ? 1 : 0), 0, std::max(count - 1, 0));
    editor->GoToLineAndSetPosition(line, 1, rpMiddle);
}

void TEditor::HTMLExport(const QString& AFilename)
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    QString filename = AFilename;
    if (filename.isEmpty()) {
        if (!FPrompts.SaveFile)
            return;
        QString filter = LanguageDataModule()->GetFileTypes(QStringLiteral("HTML with Scripts"));
        if (filter.isEmpty())
            filter = QStringLiteral("HTML files (*.html;*.htm)");
        filename = FPrompts.SaveFile(
            LanguageConstant("SaveAs", "Save As"), QString(), QString(), filter + QStringLiteral("|*.html;*.htm"), 1);
        if (filename.isEmpty())
            return;
        // Only a name from the dialog gets the extension; one passed in by the caller is used as
        // it stands.
        if (QFileInfo(filename).suffix().isEmpty())
            filename += QStringLiteral(".html");
    }
    try {
        editor->ExportToHTML(filename);
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
}

void TEditor::ValidateXML()
{
    // The leading colons pick the free function; without them the name would mean this method.
    if (TInkory* editor = GetActiveEditor())
        ::ValidateXML(editor);
}

bool TEditor::OpenLink(const QString& ALink, bool ALaunch)
{
    if (ALink.trimmed().isEmpty() || !FPrompts.OpenUrl)
        return false;
    const auto refuse = [this](const QString& AMessage) {
        if (FPrompts.ShowNotice)
            FPrompts.ShowNotice(AMessage);
        return false;
    };
    // The refusals come before the question below, so no answer can start a program or run a
    // script.
    if (ALaunch)
        return refuse(QObject::tr("The document asks to start \"%1\". Programs are never started from a document.")
                          .arg(ALink.trimmed()));
    if (IsScriptLink(ALink))
        return refuse(
            QObject::tr("The link \"%1\" is a script. Scripts are never run from a document.").arg(ALink.trimmed()));
    if (!IsWebOrMailLink(ALink)) {
        const QString question
            = QObject::tr("The link leads to \"%1\", which is no web or mail address. Open it?").arg(ALink.trimmed());
        // Without a prompt to ask with, the answer counts as no.
        if (!FPrompts.AskYesOrNoDefaultNo || !FPrompts.AskYesOrNoDefaultNo(question))
            return false;
    }
    const QUrl url = QUrl::fromUserInput(ALink.trimmed());
    if (!FPrompts.OpenUrl(url)) {
        ShowError(QObject::tr("Cannot open \"%1\".").arg(ALink.trimmed()));
        return false;
    }
    return true;
}

bool TEditor::PDFViewLoadProtected(QByteArray& APassword)
{
    QString password;
    // APassword is written only after a confirmed answer; on cancel the caller's value stays as it
    // was.
    if (!FPrompts.AskPassword || !FPrompts.AskPassword(LanguageConstant("Password", "Password"), password))
        return false;
    APassword = password.toUtf8();
    return true;
}

void TEditor::PDFPageNumberExit(const QString& AText)
{
    TLeafview* view = GetLeafview();
    if (!view || view->PageCount() <= 0) // a document without pages has no page to go to
        return;
    bool ok = false;
    int page = AText.trimmed().toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    // In a document of 12 pages "999" goes to page 12, passed on as index 11; text that is no
    // number goes to page 1.
    page = std::min(page, view->PageCount());
    view->GoToPage(page - 1, true);
}

void TEditor::MarkdownPreviewExpandName(const QString& ASource, QString& AResult) const
{
    // Set first, so each early return leaves the name unchanged: one with a slash, or one in a
    // document without a folder.
    AResult = ASource;
    const TInkory* editor = GetActiveEditor();
    if (!editor || ASource.contains(u'/') || editor->FilePath().isEmpty())
        return;
    QString folder = editor->FilePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    AResult = folder + ASource;
}
