/*
 * Describes a settings page as a static table of rows, each with its kind of control, name,
 * caption and option key. The constructor hands the table to TOptionsRowPage, then fetches two of
 * the line edits by name to give one a letter filter and the other a folder button. A row's name
 * is thus also a reference, used by the constructor and by the Enabled lists of other rows.
 * Renaming a row means changing every place that mentions it.
 */
#include "app/dialogs/options/OptionsEditorBackupFrame.h"

#include "app/dialogs/options/EditorPageItems.h"
#include <QLineEdit>

// The base class receives Rows() before the body runs, and the look-ups in the body rely on that.
// The two names must match the Name of an orEdit row exactly.
TOptionsEditorBackupFrame::TOptionsEditorBackupFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorBackupFrame", Rows())
{
    // Only the letters a to z reach a backup file's extension, typed or pasted, so that
    // no "/" or ".." can lead a backup out of its folder.
    KeepOnlyLowerCaseLetters(Control<QLineEdit>(QStringLiteral("EditBackupFileExtension")));
    AddFolderButton(this, Control<QLineEdit>(QStringLiteral("EditPath")), "SpeedButtonPath");
}

const TOptionRows& TOptionsEditorBackupFrame::Rows()
{
    // Enabled lists, separated by blanks, the controls that a row depends on. The number of
    // backups to keep names three: the page's Active box, the Counter button and the box for
    // deleting old backups. Radio rows with the same Key are choices for one option and differ in
    // Value: for BackupPostfix, Counter is 1 and "Date and time" is 2, while None leaves Value at
    // its default. Each orGroupBox needs its own orGroupEnd, or the rows after it would fall into
    // the wrong group.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Name = "CheckBoxActive", .Caption = u"Active", .Key = "BackupActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxIncludeFileExtension",
            .Caption = u"Include file extension",
            .Key = "BackupIncludeFileExtension",
            .Enabled = "CheckBoxActive" },
        { .Kind = orEdit,
            .Name = "EditBackupFileExtension",
            .Caption = u"Backup file extension",
            .Key = "BackupFileExtension",
            .Enabled = "CheckBoxActive" },
        { .Kind = orGroupBox, .Name = "GroupBoxPath", .Caption = u" Path ", .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonPathFile",
            .Caption = u"File",
            .Key = "BackupPath",
            .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonPathCustom",
            .Caption = u"Custom",
            .Key = "BackupPath",
            .Value = 1,
            .Otherwise = true,
            .Enabled = "CheckBoxActive" },
        { .Kind = orEdit,
            .Name = "EditPath",
            .Caption = u"",
            .Key = "BackupPathCustom",
            .Enabled = "CheckBoxActive RadioButtonPathCustom" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxSuffix", .Caption = u" Suffix ", .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonSuffixNone",
            .Caption = u"None",
            .Key = "BackupPostfix",
            .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonSuffixCounter",
            .Caption = u"Counter",
            .Key = "BackupPostfix",
            .Value = 1,
            .Enabled = "CheckBoxActive" },
        { .Kind = orRadio,
            .Name = "RadioButtonSuffixDateAndTime",
            .Caption = u"Date and time",
            .Key = "BackupPostfix",
            .Value = 2,
            .Otherwise = true,
            .Enabled = "CheckBoxActive" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox,
            .Name = "GroupBoxCounterOptions",
            .Caption = u" Counter options ",
            .Enabled = "CheckBoxActive RadioButtonSuffixCounter" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxExtensionStyle",
            .Caption = u"Extension style",
            .Key = "BackupExtensionStyle",
            .Items = ConstantItems({ "CounterExtensionStyle1", "CounterExtensionStyle2", "CounterExtensionStyle3",
                "CounterExtensionStyle4" }),
            .Enabled = "CheckBoxActive RadioButtonSuffixCounter" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxAutomaticallyDeleteOldBackups",
            .Caption = u"Automatically delete old backups",
            .Key = "AutomaticallyDeleteOldBackups",
            .Enabled = "CheckBoxActive RadioButtonSuffixCounter" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditNumberOfRecentBackupsToKeep",
            .Caption = u"Number of recent backups to keep",
            .Key = "NumberOfRecentBackupsToKeep",
            .Enabled = "CheckBoxActive RadioButtonSuffixCounter CheckBoxAutomaticallyDeleteOldBackups" },
        { .Kind = orGroupEnd },
    };
    // The table is built on the first call and lives until the program ends, so the reference
    // stays valid for callers that keep it.
    return rows;
}
