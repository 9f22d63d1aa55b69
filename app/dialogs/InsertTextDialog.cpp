/*
 * Composes text in a separate editor and inserts it into a target editor when the dialog is
 * accepted. Open() drives it all: PrepareFor() copies options and colouring, ReadIniFile() then
 * applies the stored settings, and after exec() the text that done() saved goes to the target.
 * Closing by either button runs through done(), which also writes the settings once.
 */
#include "app/dialogs/InsertTextDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/InsertTextEditor.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <climits>

namespace {

// Section of the editor settings; the window's place and size go to sections with "Position" and
// "Size" appended.
const QString SettingsName = QStringLiteral("TextInsert");
const QSize DesignSize(645, 390);

} // namespace

TTextInsertForm::TTextInsertForm(QWidget* AParent)
    : TBaseDialog(AParent)
    , FSpinEditMaxLength(new QSpinBox(this))
    , FCheckBoxAutoLineBreak(new QCheckBox(tr("Auto line break"), this))
    , FInkory(new TInkory(this))
    , FStatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("TextInsertForm"));
    setWindowTitle(tr("Insert text"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FSpinEditMaxLength->setObjectName(QStringLiteral("SpinEditMaxLength"));
    // A spin box stops at 99 by default, which would cut larger stored limits.
    FSpinEditMaxLength->setRange(0, INT_MAX);
    FSpinEditMaxLength->setToolTip(tr("Zero means there is no limit"));
    FCheckBoxAutoLineBreak->setObjectName(QStringLiteral("CheckBoxAutoLineBreak"));
    FInkory->setObjectName(QStringLiteral("Inkory"));

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("Max length"), this);
    label->setBuddy(FSpinEditMaxLength);
    top->addWidget(label);
    top->addWidget(FSpinEditMaxLength);
    top->addWidget(FCheckBoxAutoLineBreak);
    top->addStretch();
    QDialogButtonBox* buttons = AddOkCancelButtons(this, tr("OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FInkory, 1);
    layout->addWidget(buttons);
    layout->addWidget(FStatusBar);
    resize(DesignSize);
    ApplyAlphaBlend(this);

    connect(FSpinEditMaxLength, &QSpinBox::valueChanged, this, [this] { SpinEditMaxLengthChange(); });
    connect(FCheckBoxAutoLineBreak, &QCheckBox::toggled, this, [this] { CheckBoxAutoLineBreakClick(); });
    // Comes last, when all the controls exist.
    Translate();
}

bool TTextInsertForm::Open(TInkory* ATarget, QWidget* AParent)
{
    if (!ATarget)
        return false;
    TTextInsertForm form(AParent);
    // The order matters: the stored margin and limits are applied over the general options, not
    // the other way round.
    form.PrepareFor(ATarget);
    form.ReadIniFile();
    form.FInkory->setFocus();
    if (form.exec() != QDialog::Accepted)
        return false;
    // One editing command at the target's caret; an empty text inserts nothing.
    if (!form.InsertedText().isEmpty())
        ATarget->InsertText(form.InsertedText());
    return true;
}

void TTextInsertForm::PrepareFor(TInkory* ATarget)
{
    OptionsContainer()->AssignTo(FInkory);
    // Follows AssignTo() so that the margin and scroll options set here have the last word.
    // Without a target the editor is still usable, only without the target's highlighter.
    PrepareInsertTextEditor(FInkory);
    if (!ATarget)
        return;
    try {
        if (const TInkoryHighlighter* highlighter = ATarget->Highlighter()) {
            SetHighlighter(FInkory, highlighter->Name());
            // The colours are looked up by name, so a set without a name is passed over.
            if (highlighter->Colors() && !highlighter->Colors()->Name().isEmpty())
                SetHighlighterColors(FInkory, highlighter->Colors()->Name());
        }
    } catch (...) {
        // Only the colouring of the composing editor is lost.
    }
}

void TTextInsertForm::ReadIniFile()
{
    QPoint position;
    // Without a settings file the design size, a default-constructed position and the control
    // defaults remain.
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        resize(ReadDialogSize(SettingsName, DesignSize));
        position = ReadDialogPosition(SettingsName);
        SetRightMarginPosition(FInkory, ini->ReadInteger(SettingsName, QStringLiteral("Position"), 80));
        // A negative stored limit counts as 0, which means no limit.
        FSpinEditMaxLength->setValue(qMax(0, ini->ReadInteger(SettingsName, QStringLiteral("MaxLength"), 0)));
        FCheckBoxAutoLineBreak->setChecked(ini->ReadBoolean(SettingsName, QStringLiteral("AutoLineBreak"), false));
    }
    // The controls' change handlers set the editor's limits, also for the defaults.
    SpinEditMaxLengthChange();
    CheckBoxAutoLineBreakClick();
    SetFormPosition(this, position);
}

void TTextInsertForm::WriteIniFile()
{
    // The geometry of a minimized, maximized or full-screen window isn't worth restoring. The
    // return skips the editor settings as well, so the earlier ones stay in the file.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile();
    if (!ini)
        return;
    ini->WriteInteger(SettingsName + QStringLiteral("Position"), QStringLiteral("Left"), pos().x());
    ini->WriteInteger(SettingsName + QStringLiteral("Position"), QStringLiteral("Top"), pos().y());
    ini->WriteInteger(SettingsName + QStringLiteral("Size"), QStringLiteral("Width"), width());
    ini->WriteInteger(SettingsName + QStringLiteral("Size"), QStringLiteral("Height"), height());
    // This "Position" is the column of the right margin, in the main section; the window's place
    // has a section of its own.
    ini->WriteInteger(SettingsName, QStringLiteral("Position"), RightMarginPosition(FInkory));
    ini->WriteInteger(SettingsName, QStringLiteral("MaxLength"), FSpinEditMaxLength->value());
    ini->WriteBoolean(SettingsName, QStringLiteral("AutoLineBreak"), FCheckBoxAutoLineBreak->isChecked());
    ini->UpdateFile();
}

void TTextInsertForm::done(int AResult)
{
    // OK (the button, Enter or accept()) takes the text as it stands when the dialog closes.
    if (AResult == QDialog::Accepted)
        FText = FInkory->Text();
    // Set before writing, so neither a second call nor a failed write leads to another attempt.
    // The write comes before the base class closes the dialog, and a standard exception is only
    // logged so that closing goes on.
    if (!FWritten) {
        FWritten = true;
        try {
            WriteIniFile();
        } catch (const std::exception& AError) {
            qWarning("The insert-text settings were not written: %s", AError.what());
        }
    }
    TBaseDialog::done(AResult);
}

void TTextInsertForm::SpinEditMaxLengthChange()
{
    FInkory->SetMaxLength(FSpinEditMaxLength->value());
}

void TTextInsertForm::CheckBoxAutoLineBreakClick()
{
    SetAutoLineBreak(FInkory, FCheckBoxAutoLineBreak->isChecked());
}
