#pragma once

#include "app/foundation/forms/MyForm.h"

#include <functional>

class QAction;
class QFontComboBox;
class QLabel;
class QStatusBar;
class TCustomInkory;
class TMyCharacterMap;

// The character map tool window: always on top, a font box over the grid and the selected
// code in the status bar. Enter or a double click types the character into the active
// editor. Its place, size, selection and font live in the main settings file.
class TCharacterMapForm : public TMyForm {
    Q_OBJECT
public:
    // Answers the editor that receives inserted characters, or null when none is open.
    using TActiveEditorProc = std::function<TCustomInkory*()>;

    explicit TCharacterMapForm(QWidget* AParent = nullptr);

    void Open(TActiveEditorProc AActiveEditor);
    void Insert(); // ActionInsert
    QString StatusText() const; // "U+0041"; empty past the last code

    QFontComboBox* ComboBoxFont() const { return FComboBoxFont; }
    TMyCharacterMap* CharacterMap() const { return FCharacterMap; }
    QStatusBar* StatusBar() const { return FStatusBar; }
    QAction* ActionInsert() const { return FActionInsert; }
    QLabel* PanelImage() const { return FPanelImage; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void UpdateStatusBar();
    void ShowPreview(const QPoint& AAt); // AAt in the grid's viewport
    void ReadSettings();
    void WriteSettings() const;

    TActiveEditorProc FActiveEditor;
    QFontComboBox* FComboBoxFont;
    TMyCharacterMap* FCharacterMap;
    QStatusBar* FStatusBar;
    QLabel* FStatusPanel;
    QAction* FActionInsert;
    QLabel* FPanelImage;
};

TCharacterMapForm* CharacterMapForm();
