#pragma once

// What the view switches set in a control, read where the control's option headers do
// not meet the message-box names of the fixture.
class TInkory;

struct TEditorViewState {
    bool WordWrap = false;
    bool SpecialChars = false;
    bool LineBreaks = false;
    bool ColumnMode = false;
    bool AltSetsColumnMode = false;
    bool LineNumbers = false;
    bool Minimap = false;
    bool Ruler = false;
};

TEditorViewState ViewStateOf(TInkory* AEditor);
