#pragma once

#include "app/dialogs/options/OptionsBaseFrame.h"

#include <QMap>

#include <functional>

class QAction;
class QComboBox;
class QSplitter;
class TInkory;
class TThemeInspector;

// "Editor" > "Theme": picks a colour theme, shows it on a sample text in a live editor
// control and edits its colours, fonts and styles in the inspector beside it.
// Edits stay in memory, per theme, until OK writes them into the user's Themes folder;
// Cancel writes no theme file. "New" and "Save as" write the file they name at once.
class TOptionsEditorThemeFrame : public TMyOptionsBaseFrame {
public:
    explicit TOptionsEditorThemeFrame(QDialog* AOwner);
    ~TOptionsEditorThemeFrame() override;

    QComboBox* ComboBoxTheme() const { return FComboBoxTheme; }
    QComboBox* ComboBoxHighlighter() const { return FComboBoxHighlighter; }
    TThemeInspector* Inspector() const { return FInspector; }
    TInkory* Preview() const { return FPreview; }
    QAction* ActionNew() const { return FActionNew; }
    QAction* ActionSaveAs() const { return FActionSaveAs; }
    QAction* ActionReset() const { return FActionReset; }
    // The theme the preview's colours were last loaded as or written to.
    const QString& LoadedName() const { return FLoadedName; }
    // Themes with edits not yet written.
    QStringList PendingThemes() const { return FPending.keys(); }

    // Asks for a theme name (false: cancelled); and whether an existing theme file may
    // be replaced. Tests answer here.
    std::function<bool(QString&)> AskThemeName;
    std::function<bool(const QString&)> ConfirmReplace;

    void LoadTheme(bool AForce);
    void SetPreviewHighlighter();

protected:
    void Init() override;
    void GetData() override;
    void PutData() override;

private:
    // The edited text of a theme, or an empty one that means: back to the built-in
    // theme, the user's file removed.
    struct TPendingTheme {
        QByteArray Json;
        bool Remove = false;
    };

    void KeepEdits();
    void RebuildInspector();
    void ApplyThemeText(const QByteArray& AJson, const QString& AName);
    bool CheckThemeDirectory();
    QString ThemeFileName(const QString& AName) const;
    bool AskNewName(QString& AName);
    bool WriteTheme(const QString& AName, const QByteArray& AJson);
    QByteArray PreviewJson() const;
    void SelectTheme(const QString& AName);
    void New();
    void SaveAs();
    void Reset();
    void ReadLanguage();
    void ReadIniFile();
    void WriteIniFile();

    QComboBox* FComboBoxTheme;
    QComboBox* FComboBoxHighlighter;
    QAction* FActionNew;
    QAction* FActionSaveAs;
    QAction* FActionReset;
    QSplitter* FSplitter;
    TThemeInspector* FInspector;
    TInkory* FPreview;
    bool FIniFileRead = false;
    QString FLoadedName;
    QMap<QString, TPendingTheme> FPending;
};
