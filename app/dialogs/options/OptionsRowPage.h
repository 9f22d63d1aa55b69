#pragma once

// An option page told as rows: each row is one control bound to one option. The page
// builds its controls from the rows, loads them from the options container (GetData),
// stores them back (PutData) and keeps dependent controls enabled (UpdateControls); the
// options search and the tests read the same rows.
//
// Writing a page:
//
//     // OptionsHexEditorFrame.h
//     class TOptionsHexEditorFrame : public TOptionsRowPage {
//     public:
//         explicit TOptionsHexEditorFrame(QDialog* AOwner)
//             : TOptionsRowPage(AOwner, "OptionsHexEditorFrame", Rows()) { }
//         static const TOptionRows& Rows();
//     };
//
//     // OptionsHexEditorFrame.cpp
//     const TOptionRows& TOptionsHexEditorFrame::Rows()
//     {
//         static const TOptionRows rows = {
//             { .Kind = orCheckBox, .Caption = u"Autosize", .Key = "HexEditorAutosize" },
//             { .Kind = orComboIndex, .Caption = u"Caret style", .Key = "HexEditorCaretStyle",
//               .Items = ConstantItems({ "VerticalLine", "HorizontalLine", "Block" }) },
//         };
//         return rows;
//     }
//
// The name given to TOptionsRowPage (the class name without its "T") is the page's object
// name and its section in the language file; rows name their controls (Name, or the kind's prefix and the key, such
// as "CheckBoxHexEditorAutosize"), and the language file translates them by that name.
// A page with behaviour of its own overrides GetData/PutData/UpdateControls, calls the
// row version first and reaches its controls with Control<T>("Name").
//
// Registering a page: one line in OptionsPageFactories.inc ({ index, &MakePage<TClass> },
// plus its #include at the top of that file). The round-trip test
// (tests/app/dialogs/options/OptionsRoundTripTest.cpp) walks every row page of the tree by
// itself: each row's option goes to the control, is changed there, and must come back
// after OK, in the container and in the settings file. Rows whose reading or enabling has
// a rule of its own get a line in that test's tables (ReadingCases, EnablingCases).

#include "app/dialogs/options/OptionsBaseFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
struct TIniValue;

enum TOptionRowKind : uint8_t {
    orCheckBox, // Boolean option: ticked is True
    orComboIndex, // Integer option: the 0-based index of the selected item
    orComboText, // string option: selects the item equal to it; stores the shown text
    orComboEdit, // string option: an editable combo box, the text as typed
    orSpinEdit, // Integer option: Min, Max, MaxLength; Fallback chooses "text, else N"
    orEdit, // string option as typed
    orColorBox, // colour text ("clWhite", "$00BBGGRR"); WithNone lists clNone
    orFontBox, // font family name
    orRadio, // Integer option: selected when it equals Value, stores Value; a Boolean
             // option: selected when True, stores whether it is. Group joins radios
    orDefaultCustom, // Boolean option as a "Default"/"Custom" radio pair, True = "Default"
    orTrackBar, // Integer option: the position, Min to Max; Divisor > 0 shows position / Divisor
    orGroupBox, // the rows up to the matching orGroupEnd sit inside it
    orGroupEnd,
    orLabel, // a text of its own, no option
    orTabSheet, // the rows up to the matching orGroupEnd sit on one tab; tabs that follow
                // one another share one page control, named "PageControl"
};

struct TOptionRow {
    TOptionRowKind Kind = orCheckBox;
    const char* Name = nullptr; // object name; none: the kind's prefix and the key
    const char16_t* Caption = u""; // English; the language file replaces it by Name
    const char* Key = nullptr; // option key in the catalogue (section "Options")
    // Reading style and bounds of spin edits and track bars.
    int Min = 0; // spin edits: non-zero is a lower bound
    int Max = 0; // spin edits: non-zero is an upper bound
    std::optional<int> Fallback {}; // "text, else N"; without it the value is read, an empty
                                    // text as 0 (then held to the bounds)
    int MaxLength = 0; // characters a spin edit or edit takes; 0 no limit
    int Value = 0; // radio: the option's value while this button is selected
    int Divisor = 0; // track bars: the label's value is the position / Divisor
    const char* Group = nullptr; // radios that exclude each other; none: by key
    bool Otherwise = false; // radio: stored when no button of its group is selected
    bool WithNone = false; // colour boxes: list "None" too
    bool NoEffect = false; // kept for settings files, but nothing on this system reads it: the box says so
    std::function<QStringList()> Items {}; // combo items, filled when the page is made
    // Enabling rule: blank-separated terms that all must hold. "Name": the named row is
    // on (check box ticked, radio selected, "Default" of a pair selected, a number not
    // 0); "!Name": it is off; "Name=Text": the named combo box shows Text; "@UseIni": the
    // program keeps a settings file. Controls inside a disabled group box are disabled.
    const char* Enabled = nullptr;
    const char16_t* Hint = nullptr;
};

using TOptionRows = std::vector<TOptionRow>;

// Item lists: language constants by key (the key itself when the language has none), or
// fixed texts.
std::function<QStringList()> ConstantItems(std::initializer_list<const char*> AKeys);
std::function<QStringList()> FixedItems(std::initializer_list<const char16_t*> ATexts);

// The object name of a row's control (radio pairs add "Default" and "Custom").
QString OptionRowName(const TOptionRow& ARow);
// Keys with this prefix name settings of the SQL formatter ("SQLFormatter:IndentLength").
inline constexpr QLatin1String SQLFormatterKeyPrefix("SQLFormatter:");
// The catalogue entry of an option key; null when the key is not declared.
const TIniValue* OptionEntry(const QString& AKey);
// The searchable texts of rows: control name and English caption, in row order.
QList<QPair<QString, QString>> OptionRowTexts(const TOptionRows& ARows);

class TOptionsRowPage : public TMyOptionsBaseFrame {
public:
    // AName: the page's object name, also its section in the language file.
    TOptionsRowPage(QDialog* AOwner, const char* AName, const TOptionRows& ARows);

    const TOptionRows& Rows() const { return FRows; }
    QWidget* Control(const QString& AName) const { return FControls.value(AName); }
    template <class T> T* Control(const QString& AName) const { return dynamic_cast<T*>(Control(AName)); }
    // A row's on/off state as the enabling rules read it.
    bool RowOn(const QString& AName) const;

protected:
    void GetData() override;
    void PutData() override;
    void UpdateControls() override;

    // The option's stored text and its change, through the catalogue.
    static QString OptionText(const char* AKey);
    static void SetOptionText(const char* AKey, const QString& AText);

    void GetRow(const TOptionRow& ARow);
    void PutRow(const TOptionRow& ARow);

private:
    void Build();
    QWidget* MakeControl(const TOptionRow& ARow, QWidget* AParent);
    void FitToItems(QComboBox* ABox);
    void Watch(QWidget* AControl);
    bool RuleHolds(const char* ARule) const;
    QButtonGroup* RadioGroup(const TOptionRow& ARow);

    const TOptionRows& FRows;
    QHash<QString, QWidget*> FControls;
    QHash<QString, QButtonGroup*> FRadioGroups;
    QHash<QString, QPair<const char*, int>> FOtherwise; // radio group -> key and value stored when none is selected
    QHash<QWidget*, QLabel*> FLabels; // the caption beside a control
};
