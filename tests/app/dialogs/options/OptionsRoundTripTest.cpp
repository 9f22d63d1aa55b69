// Every page of the options tree that is told as rows, walked by its rows: an option
// reaches its control, a change in the control reaches the settings file after OK, and
// the next window shows it again. Pages add nothing here to be covered; rows with a
// reading or enabling rule of their own add a line to ReadingCases or EnablingCases.
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/IniPersist.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/MyComboBox.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

QString MainIni()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

QList<int> RowPagesInTree()
{
    QList<int> pages;
    for (const TOptionsPageRow& row : TOptionsForm::PageTable())
        if (TOptionsForm::PageBuilt(row.Index) && !TOptionsForm::PageRowTexts(row.Index).isEmpty())
            pages << row.Index;
    return pages;
}

// What a control shows, as one text.
QString Shown(QWidget* AControl)
{
    if (auto* button = qobject_cast<QAbstractButton*>(AControl))
        return button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto* font = dynamic_cast<TMyFontComboBox*>(AControl))
        return font->FontName();
    if (auto* box = qobject_cast<QComboBox*>(AControl))
        return QString::number(box->currentIndex()) + u'|' + box->currentText();
    if (auto* spin = dynamic_cast<TMySpinEdit*>(AControl))
        return spin->Text();
    if (auto* edit = qobject_cast<QLineEdit*>(AControl))
        return edit->text();
    if (auto* slider = qobject_cast<QSlider*>(AControl))
        return QString::number(slider->value());
    return QString();
}

// Changes a control the way a user could, to something it did not show.
void Change(const TOptionRow& ARow, QWidget* AControl)
{
    switch (ARow.Kind) {
    case orCheckBox:
    case orDefaultCustom: {
        auto* button = static_cast<QAbstractButton*>(AControl);
        if (ARow.Kind == orDefaultCustom) // the pair: select the one not selected
            button = static_cast<QRadioButton*>(AControl)->group()->buttons().at(button->isChecked() ? 1 : 0);
        if (ARow.Kind == orCheckBox)
            button->setChecked(!button->isChecked());
        else
            button->setChecked(true);
        break;
    }
    case orRadio:
        static_cast<QRadioButton*>(AControl)->setChecked(true);
        break;
    case orComboIndex:
    case orComboText:
    case orColorBox:
    case orFontBox: {
        auto* box = static_cast<QComboBox*>(AControl);
        if (box->count() > 0) // a list filled from folders the test has none of
            box->setCurrentIndex((std::max(box->currentIndex(), 0) + 1) % box->count());
        break;
    }
    case orComboEdit:
        static_cast<QComboBox*>(AControl)->setCurrentText(QStringLiteral("changed"));
        break;
    case orSpinEdit: {
        auto* spin = static_cast<TMySpinEdit*>(AControl);
        int value = std::max(spin->Value(), ARow.Min) + 1;
        if (ARow.Max != 0 && value > ARow.Max)
            value = ARow.Min;
        if (ARow.MaxLength == 1)
            value %= 10;
        spin->SetValue(value);
        break;
    }
    case orEdit: {
        auto* edit = static_cast<QLineEdit*>(AControl);
        if (ARow.MaxLength == 1) // one character: another one (an emptied box may keep its value)
            edit->setText(edit->text() == u"x" ? QStringLiteral("y") : QStringLiteral("x"));
        else
            edit->setText(edit->text().isEmpty() ? QStringLiteral("x") : edit->text().chopped(1));
        break;
    }
    case orTrackBar: {
        auto* slider = static_cast<QSlider*>(AControl);
        slider->setValue(slider->value() < slider->maximum() ? slider->value() + 1 : slider->minimum());
        break;
    }
    case orGroupBox:
    case orGroupEnd:
    case orTabSheet:
    case orLabel:
        break;
    }
}

QStringList ControlNames(const TOptionRow& ARow)
{
    const QString name = OptionRowName(ARow);
    if (ARow.Kind == orDefaultCustom)
        return { name + QStringLiteral("Default"), name + QStringLiteral("Custom") };
    return { name };
}

using TShownMap = QMap<QString, QString>;

TShownMap ShownKeyed(const TOptionsRowPage* APage)
{
    TShownMap shown;
    for (const TOptionRow& row : APage->Rows())
        if (row.Key)
            for (const QString& name : ControlNames(row))
                shown.insert(name, Shown(APage->Control(name)));
    return shown;
}

// Sets a control from a text: check boxes and radios "1" or "0", combo boxes by item
// text, the rest their text.
void SetControl(QWidget* AControl, const QString& AText)
{
    if (auto* button = qobject_cast<QAbstractButton*>(AControl))
        button->setChecked(AText == u"1");
    else if (auto* box = qobject_cast<QComboBox*>(AControl); box && !box->isEditable())
        box->setCurrentIndex(box->findText(AText));
    else if (box)
        box->setCurrentText(AText);
    else if (auto* spin = dynamic_cast<TMySpinEdit*>(AControl))
        spin->SetText(AText);
    else if (auto* edit = qobject_cast<QLineEdit*>(AControl))
        edit->setText(AText);
    else if (auto* slider = qobject_cast<QSlider*>(AControl))
        slider->setValue(AText.toInt());
}

class OptionsRoundTrip : public DialogsFixture {
protected:
    // Runs the window on APage and AWork on the page before closing with AButton.
    static bool OnPage(int APage, const QString& AButton, std::function<void(TOptionsRowPage*)> AWork)
    {
        OptionsContainer()->WriteIniFile(); // the caller writes the options before opening the window
        TOptionsForm form;
        AnswerLater([&](QWidget* ADialog) {
            auto* window = qobject_cast<TOptionsForm*>(ADialog);
            window->ChangeFrame(APage, false);
            auto* page = dynamic_cast<TOptionsRowPage*>(window->Page(APage));
            ASSERT_NE(page, nullptr) << APage;
            AWork(page);
            window->findChild<QPushButton*>(AButton)->click();
        });
        return form.Execute({}, nullptr);
    }
    static QString Stored(const QString& AKey)
    {
        TIniFile ini(MainIni());
        return ini.ReadString(QStringLiteral("Options"), AKey, QStringLiteral("<none>"));
    }
    // The container as the settings file holds it, as after a restart.
    static void Restart()
    {
        OptionsContainer()->NoIni();
        OptionsContainer()->ReadIniFile();
    }
};

} // namespace

TEST_F(OptionsRoundTrip, EveryRowGoesFromOptionToControlToTheFileAndBack)
{
    for (int index : RowPagesInTree()) {
        SCOPED_TRACE(index);
        TShownMap before;
        TShownMap changed;
        QSet<QString> fixed; // lists with a single choice
        ASSERT_TRUE(OnPage(index, QStringLiteral("ButtonOK"), [&](TOptionsRowPage* APage) {
            before = ShownKeyed(APage);
            QSet<QString> radioGroups;
            for (const TOptionRow& row : APage->Rows()) {
                if (!row.Key)
                    continue;
                // One radio per group is enough (a later one would undo an earlier one).
                if (row.Kind == orRadio) {
                    auto* radio = APage->Control<QRadioButton>(OptionRowName(row));
                    if (radio->isChecked() || radioGroups.contains(QString::number(quintptr(radio->group()))))
                        continue;
                    radioGroups.insert(QString::number(quintptr(radio->group())));
                }
                QWidget* control = APage->Control(ControlNames(row).constFirst());
                if (auto* box = qobject_cast<QComboBox*>(control); box && !box->isEditable() && box->count() < 2)
                    fixed.insert(OptionRowName(row));
                Change(row, control);
            }
            changed = ShownKeyed(APage);
        }));
        OptionsContainer()->WriteIniFile();
        Restart();
        OnPage(index, QStringLiteral("ButtonCancel"),
            [&](TOptionsRowPage* APage) { EXPECT_EQ(ShownKeyed(APage), changed); });
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("RadioButton")) && !fixed.contains(it.key())) {
                EXPECT_NE(changed.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
            }
        }
    }
}

TEST_F(OptionsRoundTrip, AnOlderSettingsFileOpensOnEveryPageAndOkKeepsItsValues)
{
    // An older version's file: values the lists lack (fonts not installed, a language
    // without its file, indexes past the items), and a few the pages put right.
    QFile::remove(MainIni());
    ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIVELLE_FIXTURES "/options/older-settings.ini"), MainIni()));
    QFile(MainIni()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    OptionsContainer()->ReadIniFile();
    const QSet<QString> normalised = {
        "AIChatAPI", // an unknown service is taken as OpenAI
        "SortFilesBy", // no radio for 7: "Path"
        "AskToReloadModifiedFiles", // the two reload radios exclude each other
        "DirTabHeight", // below its spin edit's minimum
    };
    const TIniValues& entries = TOptionsContainer::IniValues();
    auto snapshot = [&entries, &normalised] {
        QStringList texts;
        for (const TIniValue& entry : entries)
            if (!normalised.contains(entry.Name))
                texts << entry.Name + u'=' + entry.Get(OptionsContainer());
        return texts;
    };
    const QStringList before = snapshot();
    ASSERT_TRUE(before.contains("DirFontName=Consolas"));
    OptionsContainer()->WriteIniFile();
    TOptionsForm form;
    AnswerLater([](QWidget* ADialog) {
        auto* window = qobject_cast<TOptionsForm*>(ADialog);
        for (const TOptionsPageRow& row : TOptionsForm::PageTable())
            if (TOptionsForm::PageBuilt(row.Index))
                window->ChangeFrame(row.Index, false);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    ASSERT_TRUE(form.Execute({}, nullptr));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(OptionsContainer()->AIChatAPI(), "OpenAI");
    EXPECT_EQ(OptionsContainer()->SortFilesBy(), 3);
}

namespace {

// Reading styles: what a control's text stores.
struct TReadingCase {
    int Page;
    const char* Control;
    const char* Text; // typed into the control
    const char* Key;
    const char* Stored;
};

const TReadingCase ReadingCases[] = {
    // "text, else N": an emptied box stores its fallback, which is not always the default.
    { 1, "SpinEditClipboardHistoryItemsCount", "", "ClipboardHistoryItemsCount", "16" },
    { 1, "SpinEditClipboardHistoryItemsCount", "42", "ClipboardHistoryItemsCount", "42" },
    { 8, "SpinEditBorderWidth", "", "EditorBorderWidth", "1" },
    { 8, "SpinEditBorderWidth", "2", "EditorBorderWidth", "2" },
    { 13, "ComboBoxShortcut", "", "CompletionProposalShortcut", "" },
    { 17, "EditOutlinedByACharacter", " ", "TextFoldingOutlineCharacter", "." },
    { 24, "SpinEditPosition", "", "RightMarginPosition", "80" },
    { 28, "EditExpandPrefixCharacters", "  $@ ", "SelectionPrefixCharacters", "$@" },
    { 38, "SpinEditWidth", "", "XMLTreeWidth", "300" },
};

// Enabling: a control set to a text enables or disables another.
struct TEnablingCase {
    int Page;
    const char* Control;
    const char* Text;
    const char* Dependent;
    bool Enabled;
};

const TEnablingCase EnablingCases[] = {
    { 1, "CheckBoxClipboardHistoryEnabled", "0", "SpinEditClipboardHistoryItemsCount", false },
    { 1, "CheckBoxClipboardHistoryEnabled", "1", "SpinEditClipboardHistoryItemsCount", true },
    { 10, "CheckBoxActive", "0", "EditPath", false },
    { 10, "CheckBoxActive", "0", "SpinEditNumberOfRecentBackupsToKeep", false },
    { 15, "RadioButtonCustomDirectory", "1", "EditCustomDirectory", true },
    { 17, "CheckBoxGuideLinesHighlight", "0", "ComboBoxGuideLinesHighlightStyle", false },
    { 24, "CheckBoxVisible", "0", "SpinEditPosition", false },
    { 27, "CheckBoxNearOperatorEnabled", "0", "SpinEditNearOperatorMaximumDistance", false },
    { 33, "RadioButtonFontCustom", "1", "FontComboBoxFont", true },
    { 36, "CheckBoxUseSameSettingsForAllEditorThemes", "0", "SpinEditText", false },
};

} // namespace

TEST_F(OptionsRoundTrip, ReadingStylesStoreWhatTheControlSays)
{
    for (const TReadingCase& c : ReadingCases) {
        SCOPED_TRACE(std::string(c.Control) + " <- \"" + c.Text + "\"");
        ASSERT_TRUE(OnPage(c.Page, QStringLiteral("ButtonOK"), [&c](TOptionsRowPage* APage) {
            QWidget* control = APage->Control(QString::fromLatin1(c.Control));
            ASSERT_NE(control, nullptr);
            SetControl(control, QString::fromLatin1(c.Text));
        }));
        OptionsContainer()->WriteIniFile();
        EXPECT_EQ(Stored(QString::fromLatin1(c.Key)), QString::fromLatin1(c.Stored));
    }
}

TEST_F(OptionsRoundTrip, EnablingRulesFollowTheControls)
{
    for (const TEnablingCase& c : EnablingCases) {
        SCOPED_TRACE(std::string(c.Control) + " <- \"" + c.Text + "\" => " + c.Dependent);
        OnPage(c.Page, QStringLiteral("ButtonCancel"), [&c](TOptionsRowPage* APage) {
            QWidget* control = APage->Control(QString::fromLatin1(c.Control));
            QWidget* dependent = APage->Control(QString::fromLatin1(c.Dependent));
            ASSERT_TRUE(control && dependent);
            SetControl(control, QString::fromLatin1(c.Text));
            EXPECT_EQ(dependent->isEnabled(), c.Enabled);
        });
    }
}
