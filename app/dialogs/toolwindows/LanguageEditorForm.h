#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QTreeView;
class TLanguageEditorModel;

// Edits a language file key by key: sections expand into the texts of their components
// (caption, hint, text hint, two shortcuts). Shown modally; the caller applies the
// language again afterwards so that the edits show.
class TLanguageEditorForm : public TBaseDialog {
    Q_OBJECT
public:
    explicit TLanguageEditorForm(QWidget* AParent = nullptr);

    // Loads the file of the current language (option Language) and shows the editor
    // modally, returning when it is closed; false when there is no such file or it is
    // damaged, which an error box says instead of the editor.
    bool Open();
    bool LoadFile(const QString& AFilename); // an error box says why it failed

    bool SaveFile(); // reports a failure and keeps the edits
    void NewFile();
    void OpenFile();

    // The file dialogs' answers (tests replace them): save or open, folder, filter -> name.
    using TFileNameProvider = std::function<QString(bool ASave, const QString& AFolder, const QString& AFilter)>;
    static TFileNameProvider& FileNameProvider();
    // Where "New" and saving go when the program's Languages folder is read-only.
    static QString UserLanguagesFolder();
    static QString LanguageFile(const QString& ALanguage); // the user's copy first

    TLanguageEditorModel* Model() const { return FModel; }
    QTreeView* VirtualDrawTree() const { return FTree; }
    QAction* ActionSave() const { return FActionSave; }
    QString StatusPanel(int AIndex) const;
    bool Overwrite() const { return FOverwrite; }

protected:
    void done(int AResult) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void UpdateCaption();
    void UpdateStatus();
    bool AskToSaveChanges(); // false when saving failed

    TLanguageEditorModel* FModel;
    QTreeView* FTree;
    QToolBar* FToolBar;
    QStatusBar* FStatusBar;
    QLabel* FPanels[3];
    QAction* FActionNew;
    QAction* FActionOpen;
    QAction* FActionSave;
    QAction* FActionExit;
    bool FOverwrite = false;
};
