#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;
class QSlider;
class QStatusBar;
class QToolButton;
class QWidget;

// The main window's status-bar fields, left to right: hint (with the progress bar over
// it), key state, modified info, caret position, character count, line count, line
// break, encoding, highlighter, colour theme and the zoom slider, with the macro buttons
// after the caret position and a divider after each field from the key state on. A field whose text is
// empty, or whose option is off, is hidden (the width 0 of a panel). Widths follow the
// texts; the line-break field is always wide enough for "CRLF".
class TStatusBarPanels : public QObject {
    Q_OBJECT
public:
    explicit TStatusBarPanels(QStatusBar* AStatusBar);

    QLabel* LabelStatusBarHint = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* SpeedButtonStatusBarKeyState = nullptr;
    QLabel* LabelStatusBarModifiedInfo = nullptr;
    QToolButton* SpeedButtonStatusBarCaretPosition = nullptr;
    // The macro buttons (record or pause, stop, playback), shown with their option.
    QWidget* PanelStatusBarMacro = nullptr;
    QToolButton* SpeedButtonMacroRecordPause = nullptr;
    QToolButton* SpeedButtonMacroStop = nullptr;
    QToolButton* SpeedButtonMacroPlayback = nullptr;
    QLabel* LabelStatusBarCharacterCount = nullptr;
    QLabel* LabelStatusBarLineCount = nullptr;
    QToolButton* SpeedButtonStatusBarLineBreak = nullptr;
    QToolButton* SpeedButtonStatusBarEncoding = nullptr;
    QToolButton* SpeedButtonStatusBarHighlighter = nullptr;
    QToolButton* SpeedButtonStatusBarEditorTheme = nullptr;
    QSlider* TrackBarEditorZoom = nullptr;
    // The ten dividers between the fields, shown with their option.
    QList<QToolButton*> Dividers;

    // The field shows AText (hidden when empty); returns whether it is shown.
    static bool SetField(QLabel* ALabel, const QString& AText);
    static bool SetField(QToolButton* AButton, const QString& AText);
    void SetHint(const QString& AText);
    QString Hint() const;
    // Empties caret, counts and hint and hides the document fields (the last tab closed).
    void ClearDocumentFields();

    void ShowProgress(int AMaximum);
    void StepProgress(int AValue);
    void HideProgress();

private:
    QStatusBar* FStatusBar;
};
