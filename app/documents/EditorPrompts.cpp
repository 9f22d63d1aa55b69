#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Messages.h"

#include <QApplication>
#include <QFileDialog>

namespace {

// "text|masks|text|masks" (or NUL-separated) to the file dialog's "text (masks);;...".
QString DialogFilter(const QString& AFilter, QStringList* AEntries = nullptr)
{
    QString filter = AFilter;
    filter.replace(QChar(u'\0'), u'|');
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries.append(QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' ')));
    if (AEntries)
        *AEntries = entries;
    return entries.join(QStringLiteral(";;"));
}

int AskPerDocument(const QString& AName, const QString& AQuestion)
{
    return ShowMessageDialog(LanguageDataModule()->GetConstant(QStringLiteral("Confirmation")),
        AName + QStringLiteral("\n\n") + AQuestion, mtConfirmation, mbYes | mbNo | mbCancel, false);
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
        QString selected = AFilterIndex >= 1 && AFilterIndex <= entries.size() ? entries[AFilterIndex - 1] : QString();
        const QString start = AInitialDir.isEmpty() ? ASuggestedName : AInitialDir + u'/' + ASuggestedName;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), ATitle, start, filter, &selected);
    };
    prompts.AskSaveChanges = [](const QString& AMessage) { return ::AskSaveChanges(true, AMessage); };
    prompts.ShowError = [](const QString& AMessage) { ShowErrorMessage(AMessage); };
    prompts.Lists = TDocumentListDialogs::Default();
    return prompts;
}

TDocumentListDialogs TDocumentListDialogs::Default()
{
    // Stand-ins for the list dialogs: one question per document.
    TDocumentListDialogs dialogs;
    dialogs.SaveChanges = [](TDocumentList& AList) {
        QString question = LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("SaveChanges"));
        if (question.isEmpty())
            question = QStringLiteral("Save changes?");
        for (TDocumentListEntry& entry : AList) {
            const int answer = AskPerDocument(entry.Name, question);
            if (answer != mrYes && answer != mrNo)
                return int(mrCancel);
            entry.Checked = answer == mrYes;
        }
        return int(mrYes);
    };
    dialogs.SelectFiles = [](TDocumentList& AList) {
        for (TDocumentListEntry& entry : AList) {
            const int answer = AskPerDocument(entry.Name, QObject::tr("Close this document?"));
            if (answer != mrYes && answer != mrNo)
                return false;
            entry.Checked = answer == mrYes;
        }
        return true;
    };
    return dialogs;
}
