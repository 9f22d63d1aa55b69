/*
 * Turns a table of option rows into a working settings page. The constructor builds one control or
 * group per row and translates the page; GetData then copies stored option texts into the
 * controls, and PutData writes them back. Both find a control by the name OptionRowName derives
 * and a setting by its key through OptionEntry, so the table is the single link between the two.
 * Changes in most controls re-run UpdateControls, which enables or disables rows by their textual
 * rules, but only once FInitialized is set. The name, the build and the translation must come in
 * that order.
 */
#include "app/dialogs/options/OptionsRowPage.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/ItemFitComboBox.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/MyComboBox.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/sqlformatter/SQLFormatterOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These prefixes are part of the names that Enabled rules and derived pages spell out, such as
// CheckBoxPrintColors, so changing one breaks those strings without any compile error.
const char* KindPrefix(TOptionRowKind AKind)
{
    switch (AKind) {
    case orCheckBox:
        return "CheckBox";
    case orComboIndex:
    case orComboText:
    case orComboEdit:
        return "ComboBox";
    case orSpinEdit:
        return "SpinEdit";
    case orEdit:
        return "Edit";
    case orColorBox:
        return "ColorComboBox";
    case orFontBox:
        return "FontComboBox";
    case orRadio:
    case orDefaultCustom:
        return "RadioButton";
    case orTrackBar:
        return "TrackBar";
    case orGroupBox:
        return "GroupBox";
    case orLabel:
        return "Label";
    case orTabSheet:
        return "TabSheet";
    case orGroupEnd:
        break;
    }
    // Reached for orGroupEnd, which makes no control and needs no name.
    return "";
}

// A combo box whose list lacks the stored text still shows it and gives it back, so that
// confirming a page never empties a setting the user did not touch.
void SelectText(QComboBox* ABox, const QString& AText)
{
    // The two flags together ask for a whole-text match that respects case; without
    // MatchCaseSensitive, an entry differing only in case would be selected and later saved in
    // place of the stored text.
    const int index = ABox->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ABox->setCurrentIndex(index);
    // The placeholder is emptied on a match, so a text kept from an earlier load cannot linger.
    ABox->setPlaceholderText(index < 0 ? AText : QString());
}

// A stored text "Foo" that is not in the list gives index -1 and comes back from the placeholder;
// as soon as the user picks an item, the index is 0 or more and the item's text wins.
QString ShownText(const QComboBox* ABox)
{
    return ABox->currentIndex() >= 0 ? ABox->currentText() : ABox->placeholderText();
}

} // namespace

// The keys are copied into the returned function because the initializer list's array does not
// outlive the call. The texts are looked up when that function runs, so they follow the language
// in use at that moment.
std::function<QStringList()> ConstantItems(std::initializer_list<const char*> AKeys)
{
    QStringList keys;
    for (const char* key : AKeys)
        keys << QString::fromLatin1(key);
    return [keys] {
        QStringList items;
        for (const QString& key : keys) {
            const QString text = LanguageDataModule()->GetConstant(key);
            // A constant without a text shows its key, which keeps the item count and so the
            // meaning of stored indexes.
            items << (text.isEmpty() ? key : text);
        }
        return items;
    };
}

// The texts are converted once and held by the returned function, so they stay the same in every
// language.
std::function<QStringList()> FixedItems(std::initializer_list<const char16_t*> ATexts)
{
    QStringList texts;
    for (const char16_t* text : ATexts)
        texts << QString::fromUtf16(text);
    return [texts] { return texts; };
}

// An explicit Name wins; otherwise the name is the kind's prefix plus the key, as in
// SpinEditPrintMarginLeft. Building, loading, saving and the rules all rely on getting the same
// name for the same row.
QString OptionRowName(const TOptionRow& ARow)
{
    if (ARow.Name)
        return QString::fromLatin1(ARow.Name);
    QString name = QString::fromLatin1(KindPrefix(ARow.Kind)) + QString::fromLatin1(ARow.Key ? ARow.Key : "");
    // Ungrouped radio rows share one key, so the value tells them apart: values 0 and 1 of key X
    // become RadioButtonX0 and RadioButtonX1. Rows with a Group get no number and need distinct
    // keys.
    if (ARow.Kind == orRadio && !ARow.Group)
        name += QString::number(ARow.Value);
    return name;
}

// The table is filled on the first call and holds pointers into the lists IniValues() gives, so
// those lists must stay in place afterwards. Formatter entries are stored under a prefix, which
// keeps equal names in the two lists apart. An unknown key gives null.
const TIniValue* OptionEntry(const QString& AKey)
{
    static const QHash<QString, const TIniValue*> entries = [] {
        QHash<QString, const TIniValue*> result;
        for (const TIniValue& value : TOptionsContainer::IniValues())
            result.insert(value.Name, &value);
        for (const TIniValue& value : TSQLFormatterOptionsContainer::IniValues())
            result.insert(SQLFormatterKeyPrefix + value.Name, &value);
        return result;
    }();
    return entries.value(AKey);
}

namespace {

// The object that holds an option: the SQL formatter's settings for its keys.
void* OptionOwner(const char* AKey)
{
    // This test must agree with the prefix OptionEntry adds: the owner is passed on as an untyped
    // pointer, so an entry paired with the other object would read or write the wrong type.
    if (QLatin1String(AKey).startsWith(SQLFormatterKeyPrefix))
        return SQLFormatterOptionsContainer();
    return OptionsContainer();
}

} // namespace

// Pairs each object name with its untranslated caption, trimmed, so " Colors " is listed as
// "Colors". A Default and Custom row gives two pairs, matching the two buttons Build makes; other
// rows without a caption are left out.
QList<QPair<QString, QString>> OptionRowTexts(const TOptionRows& ARows)
{
    QList<QPair<QString, QString>> texts;
    for (const TOptionRow& row : ARows) {
        const QString name = OptionRowName(row);
        if (row.Kind == orDefaultCustom) {
            texts.append({ name + QStringLiteral("Default"), QStringLiteral("Default") });
            texts.append({ name + QStringLiteral("Custom"), QStringLiteral("Custom") });
        } else if (row.Kind != orGroupEnd && row.Caption && *row.Caption) {
            texts.append({ name, QString::fromUtf16(row.Caption).trimmed() });
        }
    }
    return texts;
}

TOptionsRowPage::TOptionsRowPage(QDialog* AOwner, const char* AName, const TOptionRows& ARows)
    : TMyOptionsBaseFrame(AOwner)
    , FRows(ARows)
{
    // Build passes objectName() to the lookup of translated group box styles, so the name has to
    // be set before it.
    setObjectName(QString::fromLatin1(AName));
    Build();
    Translate();
    for (const TOptionRow& row : FRows)
        if (row.NoEffect)
            if (auto* button = Control<QAbstractButton>(OptionRowName(row))) {
                // Added after Translate, so the note extends the translated caption instead of
                // being replaced by it.
                button->setText(button->text() + tr(" (no effect on this system)"));
                button->setToolTip(tr("Kept in the settings, but this system has nothing it changes."));
            }
}

// An unknown key stops a debug build at the assertion; in a build without assertions it reads as
// empty text.
QString TOptionsRowPage::OptionText(const char* AKey)
{
    const TIniValue* entry = OptionEntry(QString::fromLatin1(AKey));
    Q_ASSERT_X(entry, "TOptionsRowPage", AKey);
    return entry ? entry->Get(OptionOwner(AKey)) : QString();
}

// An unknown key is ignored here, without the assertion OptionText makes.
void TOptionsRowPage::SetOptionText(const char* AKey, const QString& AText)
{
    if (const TIniValue* entry = OptionEntry(QString::fromLatin1(AKey)))
        entry->Set(OptionOwner(AKey), AText);
}

// Walks the table once with three stacks, forms, parents and pageControls, that are pushed and
// popped together, so their last elements describe the same open level. Group boxes and tab sheets
// open a level and orGroupEnd closes it. Item lists are filled in a second pass, when all the
// controls exist.
void TOptionsRowPage::Build()
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(5, 0, 0, 5);
    // Rows go into the innermost open group box.
    std::vector<QFormLayout*> forms { new QFormLayout };
    pageLayout->addLayout(forms.back());
    pageLayout->addStretch(1);
    std::vector<QWidget*> parents { this };
    // Per open level: the page control that the next tab sheet joins (the last row of
    // the level closed a tab sheet), else none.
    std::vector<QTabWidget*> pageControls { nullptr };
    // The look the translation gives group boxes, known before any box is made.
    QStringList groupNames;
    for (const TOptionRow& row : FRows)
        if (row.Kind == orGroupBox)
            groupNames << OptionRowName(row);
    const QHash<QString, QString> groupSheets = groupNames.isEmpty()
        ? QHash<QString, QString>()
        : TranslatedGroupBoxStyleSheets(OptionsContainer()->Language(), objectName(), groupNames);
    for (const TOptionRow& row : FRows) {
        QFormLayout* form = forms.back();
        const QString name = OptionRowName(row);
        if (row.Kind == orGroupEnd) {
            // The page's own level is never popped, so a surplus orGroupEnd does nothing and
            // back() stays valid.
            if (forms.size() > 1) {
                forms.pop_back();
                parents.pop_back();
                pageControls.pop_back();
            }
            continue;
        }
        if (row.Kind == orTabSheet) {
            // This is a reference into the vector, so it must not be used after the push_back
            // further down, which may move the elements. Two sheets in a row share a page control:
            // the first one's orGroupEnd uncovers this level again with its pointer still set.
            QTabWidget*& tabs = pageControls.back();
            if (!tabs) {
                tabs = new QTabWidget(parents.back());
                tabs->setObjectName(QStringLiteral("PageControl"));
                FControls.insert(tabs->objectName(), tabs);
                form->addRow(tabs);
            }
            auto* sheet = new QWidget(tabs);
            sheet->setObjectName(name);
            FControls.insert(name, sheet);
            tabs->addTab(sheet, QString::fromUtf16(row.Caption));
            auto* sheetLayout = new QVBoxLayout(sheet);
            forms.push_back(new QFormLayout);
            sheetLayout->addLayout(forms.back());
            sheetLayout->addStretch(1);
            parents.push_back(sheet);
            pageControls.push_back(nullptr);
            continue;
        }
        // A row of another kind ends the run of tab sheets, so a later sheet at this level starts
        // a new page control below that row.
        pageControls.back() = nullptr;
        if (row.Kind == orGroupBox) {
            auto* group = new QGroupBox(QString::fromUtf16(row.Caption), parents.back());
            group->setObjectName(name);
            // The look the translation gives it, set while the box is still empty.
            if (const QString sheet = groupSheets.value(name); !sheet.isEmpty())
                group->setStyleSheet(sheet);
            FControls.insert(name, group);
            form->addRow(group);
            // Passing the group installs the form as its layout, which lets a derived page fetch
            // it with layout() and add rows of its own.
            forms.push_back(new QFormLayout(group));
            parents.push_back(group);
            pageControls.push_back(nullptr);
            continue;
        }
        if (row.Kind == orDefaultCustom) {
            QButtonGroup* buttons = RadioGroup(row);
            // One row becomes two buttons named with the suffixes Default and Custom; no control
            // is registered under the bare name, so lookups for this kind must add a suffix.
            for (const auto& [suffix, caption, id] :
                { std::tuple { "Default", "Default", 1 }, { "Custom", "Custom", 0 } }) {
                auto* radio = new QRadioButton(QString::fromLatin1(caption), parents.back());
                radio->setObjectName(name + QLatin1String(suffix));
                buttons->addButton(radio, id);
                FControls.insert(radio->objectName(), radio);
                Watch(radio);
                form->addRow(radio);
            }
            continue;
        }
        // Made inside its parent: a control moved into a styled page later is styled twice.
        QWidget* control = MakeControl(row, parents.back());
        control->setObjectName(name);
        if (row.Hint)
            control->setToolTip(QString::fromUtf16(row.Hint));
        FControls.insert(name, control);
        Watch(control);
        const QString caption = QString::fromUtf16(row.Caption);
        // These kinds carry their caption themselves. They, and rows without a caption, take the
        // full width; the others get a label in front.
        const bool ownCaption = row.Kind == orCheckBox || row.Kind == orRadio || row.Kind == orLabel;
        if (ownCaption || caption.isEmpty()) {
            form->addRow(control);
        } else {
            auto* label = new QLabel(caption, parents.back());
            label->setBuddy(control);
            // Remembered so that UpdateControls can grey the label together with its control.
            FLabels.insert(control, label);
            if (row.Kind == orTrackBar && row.Divisor > 0) {
                // The value shows beside the bar: position / Divisor with one decimal.
                auto* value = new QLabel(parents.back());
                value->setObjectName(name + QStringLiteral("Value"));
                // Room is reserved for a wide text, so the bar does not change its length while
                // the digits change.
                value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-20.0")));
                auto* slider = static_cast<QSlider*>(control);
                const int divisor = row.Divisor;
                auto show = [value, slider, divisor] {
                    // With Divisor 10, position 15 shows as "1.5"; the cast to double keeps the
                    // division from dropping the fraction.
                    value->setText(QString::asprintf("%1.1f", double(slider->value()) / divisor));
                    slider->setToolTip(value->text());
                };
                connect(slider, &QSlider::valueChanged, value, show);
                // Called once by hand, because loading a value equal to the current position emits
                // no valueChanged and the label would stay empty.
                show();
                auto* line = new QHBoxLayout;
                line->addWidget(control, 1);
                line->addWidget(value);
                form->addRow(label, line);
            } else {
                form->addRow(label, control);
            }
        }
    }
    for (const TOptionRow& row : FRows)
        if (row.Items)
            if (auto* box = Control<QComboBox>(OptionRowName(row)))
                box->addItems(row.Items());
}

// Makes the control for kinds that need exactly one. Build handles group boxes, group ends, tab
// sheets and Default and Custom pairs before calling, so those cases never get here. A radio
// button is also entered in its button group, with its value as the id.
QWidget* TOptionsRowPage::MakeControl(const TOptionRow& ARow, QWidget* AParent)
{
    const QString caption = QString::fromUtf16(ARow.Caption);
    switch (ARow.Kind) {
    case orCheckBox:
        return new QCheckBox(caption, AParent);
    case orRadio: {
        auto* radio = new QRadioButton(caption, AParent);
        RadioGroup(ARow)->addButton(radio, ARow.Value);
        // Stored under the same key RadioGroup uses for the group, so PutData can find the group
        // again and see whether it has a checked button.
        if (ARow.Otherwise)
            FOtherwise.insert(QString::fromLatin1(ARow.Group ? ARow.Group : ARow.Key), { ARow.Key, ARow.Value });
        return radio;
    }
    case orComboIndex:
    case orComboText:
    case orComboEdit: {
        auto* box = new TItemFitComboBox(AParent);
        // Only orComboEdit takes free text; the other two kinds rely on SelectText or the index
        // check in GetRow for values missing from the list.
        box->setEditable(ARow.Kind == orComboEdit);
        FitToItems(box);
        TakeWheelOnlyWhenFocused(box);
        return box;
    }
    case orSpinEdit: {
        auto* spin = new TMySpinEdit(AParent);
        spin->SetMinValue(ARow.Min);
        spin->SetMaxValue(ARow.Max);
        if (ARow.MaxLength > 0)
            spin->SetMaxLength(ARow.MaxLength);
        spin->setMaximumWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 30);
        return spin;
    }
    case orEdit: {
        auto* edit = new QLineEdit(AParent);
        if (ARow.MaxLength > 0)
            edit->setMaxLength(ARow.MaxLength);
        return edit;
    }
    case orColorBox: {
        auto* box = new TMyColorComboBox(AParent, ARow.WithNone);
        TakeWheelOnlyWhenFocused(box);
        return box;
    }
    case orFontBox: {
        auto* box = new TMyFontComboBox(AParent);
        TakeWheelOnlyWhenFocused(box);
        return box;
    }
    case orTrackBar: {
        auto* slider = new QSlider(Qt::Horizontal, AParent);
        slider->setRange(ARow.Min, ARow.Max);
        slider->setPageStep(1);
        TakeWheelOnlyWhenFocused(slider);
        return slider;
    }
    case orLabel: {
        auto* label = new QLabel(caption, AParent);
        label->setWordWrap(true);
        return label;
    }
    case orGroupBox:
    case orGroupEnd:
    case orTabSheet:
    case orDefaultCustom:
        break;
    }
    Q_UNREACHABLE();
    return nullptr;
}

void TOptionsRowPage::FitToItems(QComboBox* ABox)
{
    // The box fits its items. Until it is first shown the default policy does so (it
    // measures at the first show); a box whose items change after that follows them.
    // Asking for that at once would make every box's pop-up list now, most never opened.
    auto follow = [this, ABox] {
        if ((ABox->isVisible() || FInitialized) && ABox->sizeAdjustPolicy() != QComboBox::AdjustToContents)
            ABox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    };
    // The connections belong to the model the box has now; a model set later would not be
    // followed.
    QAbstractItemModel* model = ABox->model();
    connect(model, &QAbstractItemModel::rowsInserted, ABox, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, ABox, follow);
    connect(model, &QAbstractItemModel::dataChanged, ABox, follow);
    connect(model, &QAbstractItemModel::modelReset, ABox, follow);
}

// Returns the button group for a row, making it on first use with the page as owner. An explicit
// group lets several radio groups sit in one box, which Qt's exclusivity among siblings alone
// would merge into one. Rows with different keys share a group only by naming the same Group.
QButtonGroup* TOptionsRowPage::RadioGroup(const TOptionRow& ARow)
{
    const QString key = QString::fromLatin1(ARow.Group ? ARow.Group : ARow.Key ? ARow.Key : "");
    QButtonGroup*& group = FRadioGroups[key];
    if (!group)
        group = new QButtonGroup(this);
    return group;
}

void TOptionsRowPage::Watch(QWidget* AControl)
{
    // A page is small: every change re-runs the enabling rules.
    auto update = [this] {
        // Building and filling the lists also emit these signals, when controls may still be
        // missing, so nothing runs until FInitialized is set.
        if (FInitialized)
            UpdateControls();
    };
    // A spin edit is watched through its inner line edit, so rules react to each change of its
    // text. Plain edits are not connected, so typing in one does not re-run the rules.
    if (auto* button = qobject_cast<QAbstractButton*>(AControl))
        connect(button, &QAbstractButton::toggled, this, update);
    else if (auto* box = qobject_cast<QComboBox*>(AControl))
        connect(box, &QComboBox::currentTextChanged, this, update);
    else if (auto* slider = qobject_cast<QSlider*>(AControl))
        connect(slider, &QSlider::valueChanged, this, update);
    else if (auto* spin = dynamic_cast<TMySpinEdit*>(AControl))
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, update);
}

void TOptionsRowPage::GetData()
{
    for (const TOptionRow& row : FRows)
        GetRow(row);
}

void TOptionsRowPage::PutData()
{
    // An integer radio row writes only when checked, so a group with no choice leaves the setting
    // untouched here; the pass below then stores its otherwise value.
    for (const TOptionRow& row : FRows)
        PutRow(row);
    // A radio group with none selected stores its "otherwise" value.
    for (auto it = FOtherwise.cbegin(); it != FOtherwise.cend(); ++it)
        if (QButtonGroup* group = FRadioGroups.value(it.key()); group && !group->checkedButton())
            SetOptionText(it.value().first, QString::number(it.value().second));
}

void TOptionsRowPage::GetRow(const TOptionRow& ARow)
{
    if (!ARow.Key)
        return;
    const QString name = OptionRowName(ARow);
    const QString text = OptionText(ARow.Key);
    switch (ARow.Kind) {
    case orCheckBox:
        // Exactly "True" ticks the box; any other text, empty included, clears it.
        Control<QCheckBox>(name)->setChecked(text == u"True");
        break;
    case orRadio: {
        auto* radio = Control<QRadioButton>(name);
        const TIniValue* entry = OptionEntry(QString::fromLatin1(ARow.Key));
        // For a boolean setting each radio button has its own key; otherwise the buttons share a
        // number and compare it with their Value. The key must be known to OptionEntry, since the
        // entry is used directly.
        const bool on = entry->BooleanValue ? text == u"True" : text.toInt() == ARow.Value;
        if (on || radio->isChecked()) {
            // Unchecking one of an exclusive group needs the group's exclusivity off.
            QButtonGroup* group = radio->group();
            const bool exclusive = group && group->exclusive();
            if (group)
                group->setExclusive(false);
            // Going from value 2 to 0, the row for 0 is checked first and the row for 2 cleared
            // when the loop reaches it. A stored value that matches no row leaves the whole group
            // clear.
            radio->setChecked(on);
            if (group)
                group->setExclusive(exclusive);
        }
        break;
    }
    case orDefaultCustom:
        Control<QRadioButton>(name + (text == u"True" ? QStringLiteral("Default") : QStringLiteral("Custom")))
            ->setChecked(true);
        break;
    case orComboIndex: {
        auto* box = Control<QComboBox>(name);
        const int index = text.toInt();
        // With three items, a stored 5 selects nothing, and PutRow then writes nothing, so the 5
        // survives. Text that is not a number converts to 0 and selects the first item.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
        break;
    }
    case orComboText:
        SelectText(Control<QComboBox>(name), text);
        break;
    case orComboEdit:
        Control<QComboBox>(name)->setCurrentText(text);
        break;
    case orSpinEdit:
        Control<TMySpinEdit>(name)->SetText(text);
        break;
    case orEdit:
        Control<QLineEdit>(name)->setText(text);
        break;
    case orColorBox:
        Control<TMyColorComboBox>(name)->SetColorText(text);
        break;
    case orFontBox:
        Control<TMyFontComboBox>(name)->SetFontName(text);
        break;
    case orTrackBar:
        // QSlider limits the value to the row's Min and Max, so a stored number outside that range
        // is saved back as the nearest limit.
        Control<QSlider>(name)->setValue(text.toInt());
        break;
    case orGroupBox:
    case orGroupEnd:
    case orTabSheet:
    case orLabel:
        break;
    }
}

// The reverse of GetRow: each kind must write the text form that GetRow reads, or a setting would
// change merely by confirming the page.
void TOptionsRowPage::PutRow(const TOptionRow& ARow)
{
    if (!ARow.Key)
        return;
    const QString name = OptionRowName(ARow);
    auto put = [&ARow](const QString& AText) { SetOptionText(ARow.Key, AText); };
    auto putBool = [&put](bool AValue) { put(AValue ? QStringLiteral("True") : QStringLiteral("False")); };
    switch (ARow.Kind) {
    case orCheckBox:
        putBool(Control<QCheckBox>(name)->isChecked());
        break;
    case orRadio: {
        const bool on = Control<QRadioButton>(name)->isChecked();
        // Boolean radio buttons each store True or False under their own key. Those sharing a
        // number write only when checked, or the last row would overwrite the chosen value.
        if (OptionEntry(QString::fromLatin1(ARow.Key))->BooleanValue)
            putBool(on);
        else if (on)
            put(QString::number(ARow.Value));
        break;
    }
    case orDefaultCustom:
        // The setting is True for Default, so reading that one button is enough.
        putBool(Control<QRadioButton>(name + QStringLiteral("Default"))->isChecked());
        break;
    case orComboIndex:
        // A stored index the list lacks is kept rather than lost.
        if (const int index = Control<QComboBox>(name)->currentIndex(); index >= 0)
            put(QString::number(index));
        break;
    case orComboText:
        put(ShownText(Control<QComboBox>(name)));
        break;
    case orComboEdit:
        put(Control<QComboBox>(name)->currentText());
        break;
    case orSpinEdit: {
        const auto* spin = Control<TMySpinEdit>(name);
        put(QString::number(ARow.Fallback ? spin->TextOr(*ARow.Fallback) : spin->Value()));
        break;
    }
    case orEdit:
        put(Control<QLineEdit>(name)->text());
        break;
    case orColorBox:
        put(Control<TMyColorComboBox>(name)->ColorText());
        break;
    case orFontBox:
        put(Control<TMyFontComboBox>(name)->FontName());
        break;
    case orTrackBar:
        put(QString::number(Control<QSlider>(name)->value()));
        break;
    case orGroupBox:
    case orGroupEnd:
    case orTabSheet:
    case orLabel:
        break;
    }
}

bool TOptionsRowPage::RowOn(const QString& AName) const
{
    // Tried first because a Default and Custom row has no control under its bare name. Such a row
    // counts as on while Default is chosen, so RadioButtonPrintUseEditorFont looks up
    // RadioButtonPrintUseEditorFontDefault.
    if (QWidget* control = Control(AName + QStringLiteral("Default")))
        return static_cast<QRadioButton*>(control)->isChecked();
    QWidget* control = Control(AName);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked();
    if (auto* spin = dynamic_cast<TMySpinEdit*>(control))
        return spin->Value() != 0;
    if (auto* slider = qobject_cast<QSlider*>(control))
        return slider->value() != 0;
    // Any other control counts as on while it is enabled, and an unknown name counts as off.
    // UpdateControls goes in table order, so a row whose rule depends on an enabled state should
    // follow the row it depends on.
    return control && control->isEnabled();
}

// A rule is a list of terms separated by spaces, and all of them must hold; there is no "or". A
// rule without terms holds.
bool TOptionsRowPage::RuleHolds(const char* ARule) const
{
    for (const QString& term : QString::fromLatin1(ARule).split(u' ', Qt::SkipEmptyParts)) {
        bool holds;
        if (term == u"@UseIni") {
            holds = AppParams.UseIni;
        } else if (const qsizetype equals = term.indexOf(u'='); equals > 0) {
            // The term Box=Text compares the shown text, so it follows the item texts as
            // displayed. Text cannot contain a space, because the rule was already split there.
            // This test comes before the one for !, so a negated comparison would look for a box
            // whose name starts with ! and fail.
            const auto* box = Control<QComboBox>(term.left(equals));
            holds = box && box->currentText() == term.mid(equals + 1);
        } else if (term.startsWith(u'!')) {
            holds = !RowOn(term.mid(1));
        } else {
            holds = RowOn(term);
        }
        if (!holds)
            return false;
    }
    return true;
}

void TOptionsRowPage::UpdateControls()
{
    for (const TOptionRow& row : FRows) {
        // Rows without a rule are left as they are, so a derived page can control their state
        // after this call.
        if (!row.Enabled)
            continue;
        const bool enabled = RuleHolds(row.Enabled);
        const QString name = OptionRowName(row);
        if (row.Kind == orDefaultCustom) {
            // The pair is looked up by its two suffixed names and switched together, so one choice
            // is never left available alone.
            Control(name + QStringLiteral("Default"))->setEnabled(enabled);
            Control(name + QStringLiteral("Custom"))->setEnabled(enabled);
        } else if (QWidget* control = Control(name)) {
            control->setEnabled(enabled);
            if (QLabel* label = FLabels.value(control))
                label->setEnabled(enabled);
        }
    }
}
