#pragma once

#include "app/foundation/forms/MyForm.h"

#include <functional>

class QAction;
class QComboBox;
class TClickrow;
class TInkory;

// The translator window: a text pane with its language on each side and two buttons
// between them that translate left to right and right to left. The languages are the
// language module's list of translation languages; their indexes are stored.
class TTranslateForm : public TMyForm {
public:
    explicit TTranslateForm(QWidget* AParent = nullptr);
    ~TTranslateForm() override;

    // Fills both language lists, reads the settings and shows the window.
    void Open();
    void FillLanguages();
    bool Translating() const { return FTranslating; }

    // Left and right language indexes after either changed.
    std::function<void(int ALeftIndex, int ARightIndex)> OnLanguageChange;

    QComboBox* ComboBoxLanguageLeft;
    QComboBox* ComboBoxLanguageRight;
    TInkory* InkoryLeft;
    TInkory* InkoryRight;
    QAction* ActionTranslateLeftToRight;
    QAction* ActionTranslateRightToLeft;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void Translate(TInkory* AFrom, QComboBox* AFromLanguage, TInkory* ATo, QComboBox* AToLanguage);
    void UpdateActions();
    TInkory* FocusedEditor() const;
    void CreateEditingActions();

    TClickrow* FClickrow;
    bool FTranslating = false;
};

// The window, created on first use with the program's main window as owner.
TTranslateForm* TranslateForm(std::function<void(int ALeftIndex, int ARightIndex)> AOnLanguageChange = {});
