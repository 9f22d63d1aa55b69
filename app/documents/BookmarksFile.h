#pragma once

#include <QString>

class TCustomInkory;

// Per-document bookmarks in the bookmarks file: one section per document, named
// "Bookmarks_" and the document's full name made safe, with the full name itself under
// "Filename" and one "number;line;char;image;line text" value per bookmark (lines from
// 0, characters from 1). Nothing is read or written without a settings file.
QString BookmarkSectionName(const QString& AFilename);

// Reads the section of AFilename (the editor's full name when empty) into the editor's
// bookmarks. A section whose "Filename" names another file (two names can make the same
// safe name) is left alone; a line that is not a bookmark is skipped.
void LoadBookmarks(TCustomInkory* AEditor, const QString& AFilename = QString());
// Replaces the editor's section by its current bookmarks; removes it when there are none.
void SaveBookmarks(TCustomInkory* AEditor);
