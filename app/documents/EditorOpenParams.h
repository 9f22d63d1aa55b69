#pragma once

#include <QString>

// One open request. Lines count from 0 as stored, characters from 1; -1 as a line
// leaves the caret (or the selection) alone.
struct TEditorOpenParams {
    bool CanClose = true;
    QString Caption;
    int Char = 0;
    QString Color;
    bool CreateFileReopenList = true;
    QString Filename; // empty: ask with the open dialog
    QString DocumentPath; // set by Open: Filename as open documents are compared by
    QString Highlighter;
    QString HotFilename; // hot-exit copy loaded in place of the file
    int HotEncoding = -1; // index in the encodings list of the copy's encoding; -1: detect it
    bool Image = false; // set by Open
    QString InitialDir;
    int Line = -1;
    bool PDFium = false; // set by Open
    bool ReadOnly = false;
    QString SearchText;
    int SelectionStartChar = 0;
    int SelectionStartLine = -1;
    int SelectionEndChar = 0;
    int SelectionEndLine = -1;
    bool SetActivePage = true;
    bool ShowBookmarkList = false;
    bool ShowMinimap = false;
    bool StartUp = false;
    bool TabVisible = true;
    QString Text; // the text expected on Line

    // The defaults, with the two panel flags taken from the options.
    static TEditorOpenParams New();
};
