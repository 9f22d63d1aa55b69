/*
 * Supplies the default dialogs behind the editor's questions and notices, as function objects
 * stored in two structs, so that a caller can put other functions in their place. The functions
 * capture nothing: input arrives as arguments, and answers go back as return values or through
 * reference parameters. Most dialogs take the active window at the time of the call as their
 * parent. TEditorPrompts::Default also fills its Lists member from TDocumentListDialogs::Default,
 * whose two dialogs write the ticked rows back into the caller's list.
 */
#include "app/dialogs/ChangedFilesDialog.h"
#include "app/dialogs/FilesSelectDialog.h"
#include "app/dialogs/SaveChangesDialog.h"
#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"
#include "app/foundation/forms/Messages.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// "text|masks|text|masks" (or NUL-separated) to the file dialog's "text (masks);;...".
QString DialogFilter(const QString& AFilter, QStringList* AEntries = nullptr)
{
    QString filter = AFilter;
    // After this, both separator styles split the same way; the empty parts left by doubled or
    // closing separators are skipped.
    filter.replace(QChar(u'\0'), u'|');
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList entries;
    // "Text|*.txt;*.ini|All|*" gives "Text (*.txt *.ini)" and "All (*)". A last text without masks
    // is left out. Both values go into a single arg() call, so a "%2" inside the text is not taken
    // for a placeholder.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries.append(QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' ')));
    if (AEntries)
        *AEntries = entries;
    return entries.join(QStringLiteral(";;"));
}

} // namespace

TEditorPrompts TEditorPrompts::Default()
{
    TEditorPrompts prompts;
    prompts.OpenFiles = [](const QString& ATitle, const QString& AInitialDir, const QString& AFilter) {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), ATitle, AInitialDir, DialogFilter(AFilter));
    };
    prompts.SaveFile = [](const QString& ATitle, const QString& ASuggestedName, const QString& AInitialDir,
                           const QString& AFilter, int AFilterIndex) {
        QStringList entries;
        const QString filter = DialogFilter(AFilter, &entries);
        // AFilterIndex counts from 1, so 2 preselects entries[1]; 0 or a number past the end
        // preselects nothing. The dialog may change this variable, but the caller gets only the
        // file name.
        QString selected = AFilterIndex >= 1 && AFilterIndex <= entries.size() ? entries[AFilterIndex - 1] : QString();
        // An empty folder must not add the slash, or "a.txt" would become "/a.txt" in the root
        // folder.
        const QString start = AInitialDir.isEmpty() ? ASuggestedName : AInitialDir + u'/' + ASuggestedName;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), ATitle, start, filter, &selected);
    };
    // The "::" is needed: inside this struct the bare name would find the member being assigned,
    // not the global function.
    prompts.AskSaveChanges = [](const QString& AMessage) { return ::AskSaveChanges(true, AMessage); };
    prompts.ShowError = [](const QString& AMessage) { ShowErrorMessage(AMessage); };
    prompts.AskYesOrNo = [](const QString& AMessage) { return ::AskYesOrNo(AMessage); };
    prompts.AskOverwriteChanged = [](const QString& AMessage) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), AMessage, QMessageBox::NoButton,
            QApplication::activeWindow());
        // Keeps a message containing something like "<b>" from being shown as rich text.
        box.setTextFormat(Qt::PlainText);
        QPushButton* overwrite = box.addButton(QObject::tr("Overwrite"), QMessageBox::DestructiveRole);
        QPushButton* keep = box.addButton(QObject::tr("Cancel, keep both"), QMessageBox::RejectRole);
        box.setDefaultButton(keep);
        // Escape and Enter both lead to keeping the files as they are; only a click on Overwrite
        // itself answers true.
        box.setEscapeButton(keep);
        box.exec();
        return box.clickedButton() == overwrite;
    };
    prompts.AskYesOrNoDefaultNo = [](const QString& AMessage) { return ::AskYesOrNoDefaultNo(AMessage); };
    prompts.ShowNotice = [](const QString& AMessage) { ShowInformationMessage(AMessage); };
    // AValue is both the starting number and the result, and it keeps its old value on cancel.
    prompts.AskInteger = [](const QString& ACaption, int& AValue, int AMin, int AMax) {
        bool ok = false;
        const int value
            = QInputDialog::getInt(QApplication::activeWindow(), ACaption, ACaption, AValue, AMin, AMax, 1, &ok);
        if (ok)
            AValue = value;
        return ok;
    };
    // Unlike AskInteger, this overwrites APassword on cancel too, with an empty string. An empty
    // password can also be confirmed, so only the return value tells the two apart.
    prompts.AskPassword = [](const QString& ACaption, QString& APassword) {
        bool ok = false;
        APassword = QInputDialog::getText(
            QApplication::activeWindow(), ACaption, ACaption, QLineEdit::Password, QString(), &ok);
        return ok;
    };
    prompts.OpenUrl = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
    prompts.Lists = TDocumentListDialogs::Default();
    prompts.ChangedFiles = [](QList<TChangedFile>& AFiles) {
        TChangedFilesDialog dialog(QApplication::activeWindow());
        const bool answer = dialog.Execute(AFiles);
        QList<TReloadChoice> choices;
        // Each row gets a choice even when the dialog was refused; the reload flag is then false
        // whatever was ticked.
        for (int row = 0; row < dialog.RowCount(); ++row)
            choices.append({ dialog.RowPageIndex(row), answer && dialog.RowChecked(row) });
        return choices;
    };
    prompts.PickColor = [](QColor& AColor) {
        // An invalid colour coming in opens the dialog on white; an invalid one coming back means
        // cancel, and AColor is left alone.
        const QColor chosen = QColorDialog::getColor(AColor.isValid() ? AColor : QColor(Qt::white),
            QApplication::activeWindow());
        if (!chosen.isValid())
            return false;
        AColor = chosen;
        return true;
    };
    prompts.ConfirmReplace = [](const QString& AQuestion) {
        return TConfirmReplaceDialog::ClassShowModal(QApplication::activeWindow(), AQuestion);
    };
    return prompts;
}

TDocumentListDialogs TDocumentListDialogs::Default()
{
    // Each entry goes into the dialog with its place in the list as its object.
    TDocumentListDialogs dialogs;
    // Ticks are copied back only for mrYes; with another result the list stays as it was, and the
    // caller acts on the returned code.
    dialogs.SaveChanges = [](TDocumentList& AList) {
        TListEntries entries;
        for (qsizetype i = 0; i < AList.size(); ++i)
            entries.append({ AList[i].Name, int(i) });
        TSaveChangesDialog dialog(QApplication::activeWindow());
        const int result = dialog.Execute(entries);
        if (result == mrYes)
            for (int row = 0; row < dialog.RowCount(); ++row) {
                // The entry is found by the index stored with the row, not by the row number, so
                // the order of the rows does not matter.
                const int index = dialog.RowObject(row).toInt();
                if (index >= 0 && index < AList.size())
                    AList[index].Checked = dialog.RowChecked(row);
            }
        return result;
    };
    dialogs.SelectFiles = [](TDocumentList& AList) {
        TListEntries entries;
        for (qsizetype i = 0; i < AList.size(); ++i)
            entries.append({ AList[i].Name, int(i) });
        TFilesSelectDialog dialog(QApplication::activeWindow());
        // A refused dialog leaves every Checked value in the list unchanged.
        if (!dialog.Execute(entries))
            return false;
        for (int row = 0; row < dialog.RowCount(); ++row) {
            const int index = dialog.RowIndex(row);
            if (index >= 0 && index < AList.size())
                AList[index].Checked = dialog.RowChecked(row);
        }
        return true;
    };
    return dialogs;
}
