/*
 * Builds the widgets of the status bar and fills or empties them on request. The constructor
 * creates a stretching hint area on the left and, to its right, the document fields, a thin
 * divider after each, with the zoom slider last. The fields start hidden; giving one a text shows
 * it and an empty text hides it again. The hint and the progress bar share one place, so showing
 * progress replaces the hint until progress is hidden.
 */
#include "app/mainwindow/StatusBarPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

namespace {

// Permanent widgets line up in the order they are added, so the order of the calls in the
// constructor is the order on screen. With AMenu a click opens the button's menu at once instead
// of triggering the button.
QToolButton* MakeButton(QStatusBar* ABar, const char* AName, bool AMenu)
{
    auto* button = new QToolButton(ABar);
    button->setObjectName(QLatin1String(AName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (AMenu)
        button->setPopupMode(QToolButton::InstantPopup);
    button->hide();
    ABar->addPermanentWidget(button);
    return button;
}

QLabel* MakeLabel(QStatusBar* ABar, const char* AName)
{
    auto* label = new QLabel(ABar);
    label->setObjectName(QLatin1String(AName));
    label->hide();
    ABar->addPermanentWidget(label);
    return label;
}

} // namespace

TStatusBarPanels::TStatusBarPanels(QStatusBar* AStatusBar)
    : QObject(AStatusBar)
    , FStatusBar(AStatusBar)
{
    auto* hintPanel = new QWidget(AStatusBar);
    hintPanel->setObjectName(QStringLiteral("PanelStatusBarHint"));
    auto* layout = new QHBoxLayout(hintPanel);
    layout->setContentsMargins(0, 0, 0, 2);
    LabelStatusBarHint = new QLabel(hintPanel);
    LabelStatusBarHint->setObjectName(QStringLiteral("LabelStatusBarHint"));
    // Plain text keeps a hint that contains something like "<b>" from being read as markup.
    LabelStatusBarHint->setTextFormat(Qt::PlainText);
    LabelStatusBarHint->setMinimumWidth(0);
    // The ignored width keeps a long hint from forcing the window wider; the label is cut to the
    // space left over by the permanent fields.
    LabelStatusBarHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgressBar = new QProgressBar(hintPanel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->hide();
    layout->addWidget(LabelStatusBarHint, 1);
    layout->addWidget(ProgressBar, 1);
    AStatusBar->addWidget(hintPanel, 1);

    // Adds the next divider and names it by its position, counted from 1: the first call makes
    // SpeedButtonStatusBarDivider1, stored at index 0 of Dividers. Moving a call therefore changes
    // which field an index or a name belongs to.
    const auto divider = [this, AStatusBar] {
        auto* line = new QToolButton(AStatusBar);
        line->setObjectName(QStringLiteral("SpeedButtonStatusBarDivider%1").arg(Dividers.size() + 1));
        line->setAutoRaise(true);
        line->setFixedWidth(5);
        line->setStyleSheet(QStringLiteral("QToolButton { border: none; border-left: 1px solid palette(mid); }"));
        line->hide();
        AStatusBar->addPermanentWidget(line);
        Dividers.append(line);
    };
    SpeedButtonStatusBarKeyState = MakeButton(AStatusBar, "SpeedButtonStatusBarKeyState", true);
    divider();
    LabelStatusBarModifiedInfo = MakeLabel(AStatusBar, "LabelStatusBarModifiedInfo");
    divider();
    SpeedButtonStatusBarCaretPosition = MakeButton(AStatusBar, "SpeedButtonStatusBarCaretPosition", false);
    divider();
    PanelStatusBarMacro = new QWidget(AStatusBar);
    PanelStatusBarMacro->setObjectName(QStringLiteral("PanelStatusBarMacro"));
    auto* macro = new QHBoxLayout(PanelStatusBarMacro);
    macro->setContentsMargins(0, 0, 0, 0);
    macro->setSpacing(0);
    // The loop runs over the addresses of the members, so each new button is stored in its own
    // field. The buttons are not hidden one by one: hiding or showing their panel does it for all
    // three.
    for (QToolButton** button : { &SpeedButtonMacroRecordPause, &SpeedButtonMacroStop, &SpeedButtonMacroPlayback }) {
        *button = new QToolButton(PanelStatusBarMacro);
        (*button)->setAutoRaise(true);
        macro->addWidget(*button);
    }
    SpeedButtonMacroRecordPause->setObjectName(QStringLiteral("SpeedButtonMacroRecordPause"));
    SpeedButtonMacroStop->setObjectName(QStringLiteral("SpeedButtonMacroStop"));
    SpeedButtonMacroPlayback->setObjectName(QStringLiteral("SpeedButtonMacroPlayback"));
    PanelStatusBarMacro->hide();
    AStatusBar->addPermanentWidget(PanelStatusBarMacro);
    divider();
    LabelStatusBarCharacterCount = MakeLabel(AStatusBar, "LabelStatusBarCharacterCount");
    divider();
    LabelStatusBarLineCount = MakeLabel(AStatusBar, "LabelStatusBarLineCount");
    divider();
    SpeedButtonStatusBarLineBreak = MakeButton(AStatusBar, "SpeedButtonStatusBarLineBreak", true);
    divider();
    // Wide enough for "CRLF" also while it shows "LF": the fields right of it stay put.
    SpeedButtonStatusBarLineBreak->setMinimumWidth(
        SpeedButtonStatusBarLineBreak->fontMetrics().horizontalAdvance(QStringLiteral("CRLF")) + 24);
    SpeedButtonStatusBarEncoding = MakeButton(AStatusBar, "SpeedButtonStatusBarEncoding", true);
    divider();
    SpeedButtonStatusBarHighlighter = MakeButton(AStatusBar, "SpeedButtonStatusBarHighlighter", true);
    divider();
    SpeedButtonStatusBarEditorTheme = MakeButton(AStatusBar, "SpeedButtonStatusBarEditorTheme", true);
    divider();
    TrackBarEditorZoom = new QSlider(Qt::Horizontal, AStatusBar);
    TrackBarEditorZoom->setObjectName(QStringLiteral("TrackBarEditorZoom"));
    // The slider clamps to this range, so setting 80 would leave it at 100.
    TrackBarEditorZoom->setRange(100, 400); // per cent
    TrackBarEditorZoom->setValue(100);
    TrackBarEditorZoom->setPageStep(5);
    TrackBarEditorZoom->setTickInterval(5);
    TrackBarEditorZoom->setFixedWidth(100);
    TrackBarEditorZoom->hide();
    AStatusBar->addPermanentWidget(TrackBarEditorZoom);
}

// Returns whether the field now has a text, taken from AText and not from the widget's visibility,
// so the answer also holds while the bar itself is hidden. An unchanged text is not set again,
// which spares needless updates when the fields are refreshed often.
bool TStatusBarPanels::SetField(QLabel* ALabel, const QString& AText)
{
    if (ALabel->text() != AText)
        ALabel->setText(AText);
    ALabel->setVisible(!AText.isEmpty());
    return !AText.isEmpty();
}

bool TStatusBarPanels::SetField(QToolButton* AButton, const QString& AText)
{
    if (AButton->text() != AText)
        AButton->setText(AText);
    AButton->setVisible(!AText.isEmpty());
    return !AText.isEmpty();
}

void TStatusBarPanels::SetHint(const QString& AText)
{
    if (LabelStatusBarHint->text() != AText)
        LabelStatusBarHint->setText(AText);
}

QString TStatusBarPanels::Hint() const
{
    return LabelStatusBarHint->text();
}

// The key state, the macro panel, the dividers and the zoom slider are left as they are.
void TStatusBarPanels::ClearDocumentFields()
{
    SetField(SpeedButtonStatusBarCaretPosition, QString());
    SetField(LabelStatusBarCharacterCount, QString());
    SetField(LabelStatusBarLineCount, QString());
    SetField(LabelStatusBarModifiedInfo, QString());
    SetHint(QString());
    // These four are only hidden and keep their old text; a later SetField with that same text
    // skips setting it but still shows the button.
    for (QToolButton* button : { SpeedButtonStatusBarEditorTheme, SpeedButtonStatusBarEncoding,
             SpeedButtonStatusBarHighlighter, SpeedButtonStatusBarLineBreak })
        button->hide();
}

// A maximum of 0, or a negative one raised to 0, gives the range 0 to 0, which Qt draws as a busy
// indicator without a percentage. Pair each call with HideProgress, or the hint stays out of
// sight.
void TStatusBarPanels::ShowProgress(int AMaximum)
{
    ProgressBar->setRange(0, qMax(0, AMaximum));
    ProgressBar->setValue(0);
    LabelStatusBarHint->hide();
    ProgressBar->show();
}

// AValue is the absolute position, not an increment; with a maximum of 50, the bar ignores a value
// of 51 and stays where it was.
void TStatusBarPanels::StepProgress(int AValue)
{
    ProgressBar->setValue(AValue);
}

// The hint returns with its latest text, including one set while the progress bar covered it.
void TStatusBarPanels::HideProgress()
{
    ProgressBar->hide();
    LabelStatusBarHint->show();
}
