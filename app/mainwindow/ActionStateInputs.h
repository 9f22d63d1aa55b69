#pragma once

struct TActionStateInputs;
class TEditor;
class TInkory;

// The terms of the action-state pass that come from the active document: its kind, its
// view switches and search options, its panels, its hex selection and speech. AControl
// is the focused control of AEditor's active page, or nullptr.
void ReadDocumentStateInputs(const TEditor& AEditor, const TInkory* AControl, TActionStateInputs& AInputs);

// The terms that come from the program and its options: the chat key, the replace
// dialog, the SQL formatter's visibility, the clipboard history, the spelling library.
void ReadProgramStateInputs(TActionStateInputs& AInputs);

// Whether the spelling library loads on this machine; asked once, then remembered.
bool SpellCheckLibraryAvailable();
