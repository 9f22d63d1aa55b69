#pragma once

#include <QString>

class TCustomInkory;
class TEditor;

// What the title bar and the status bar show of the active document, read cheaply. The
// state pass compares them with what was read when the bars were last filled, so that the
// bars follow every change of the document (a save, a reload, a caret moved while painting
// was locked, a column removed), also those that report nothing themselves.
struct TTitleBarFacts {
    const void* Page = nullptr;
    QString Filename;
    QString Encoding;
    QString Highlighter;
    QString Theme;
    bool operator==(const TTitleBarFacts&) const = default;
};

struct TStatusBarFacts {
    const void* Control = nullptr;
    int Row = 0; // the caret in the view, 1-based
    int Column = 0;
    int LineCount = 0;
    int LineBreak = -1;
    bool Modified = false;
    bool ReadOnly = false;
    bool Overwrite = false;
    bool operator==(const TStatusBarFacts&) const = default;
};

// The active page of AEditor and its text control; empty facts without either.
TTitleBarFacts ReadTitleBarFacts(const TEditor* AEditor);
TStatusBarFacts ReadStatusBarFacts(const TCustomInkory* AControl);
