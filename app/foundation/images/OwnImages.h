#pragma once

#include <QImage>
#include <QSize>

// The program's own images, drawn at any size so they stay sharp at every scale.
enum class TOwnIcon { File, Folder, NewFile, NewDirectory, ReopenProperties, AIChat };
QImage DrawOwnIcon(TOwnIcon AIcon, int ASide);

// Bookmarks 0 to 9, then the plain, the goto, the warning and the info mark.
inline constexpr int BookmarkImageCount = 14;
QImage DrawBookmarkImage(int AIndex, QSize ASize);

// Element, attribute, text, comment, CDATA, processing instruction, document.
inline constexpr int XMLTreeImageCount = 7;
QImage DrawXMLTreeImage(int AIndex, int ASide);
QImage DrawStatusBarImage(int ASide); // the modified-document mark
// The status-bar image list holds the modified mark, then the caret position's image.
inline constexpr int StatusBarCaretImage = 1;
QImage DrawStatusBarCaretImage(int ASide); // a text caret between two letters' worth of room
// The program's own icon: a page of text lines with a writing mark, for the window and
// its title bar when the desktop gives none.
QImage DrawProgramImage(int ASide);
