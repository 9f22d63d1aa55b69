#pragma once

#include <QDialog>

// The base of every modal dialog: translates itself from the language file and then the
// override file, and closes on Esc even when the focused control would take the key.
// Descendants build their controls in their constructor and then call Translate();
// a dialog that does not is translated when it is first polished (before showing).
class TBaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit TBaseDialog(QWidget* AParent = nullptr);

    int OrigHeight() const { return FOrigHeight; }
    int OrigWidth() const { return FOrigWidth; }
    QString OrigCaption() const { return FOrigCaption; }

    // Translates once: captions of the form and its children, then its actions.
    void Translate();

protected:
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    virtual void FormShow() { }
    void showEvent(QShowEvent* AEvent) override;

    QString FOrigCaption;
    int FOrigHeight = 0;
    int FOrigWidth = 0;
    bool FTranslateOverride = true; // false: the language file only, no override file

private:
    bool FTranslated = false;
};

// Points the form translation's Language and AllowExitWithEsc at the options container,
// unless someone (a test) installed its own.
void InstallFormTranslationOptions();
