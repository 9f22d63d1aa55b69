#pragma once

#include "platform/runtime/Color.h"

#include <QList>
#include <QString>

class QAbstractButton;
class QFont;
class TCustomInkory;

// What previews and formatters make of a document, chosen with its highlighter and
// kept on the control.
enum TDocumentKind : int {
    dkText = 0,
    dkJSON = 1,
    dkXML = 2,
    dkSQL = 3,
    dkMarkdown = 4,
    dkHTML = 5,
    dkRTF = 6,
    dkSVG = 7
};
TDocumentKind DocumentKind(const TCustomInkory* AEditor);
void SetDocumentKind(TCustomInkory* AEditor, TDocumentKind AKind);

// Loads the built-in highlighter of that name ("MS-DOS " dropped) unless the control
// has it already and AForce is off. The modified flag survives the load; code folding
// and the document kind follow the new highlighter. A name without a definition
// changes nothing; a definition that fails to load raises and leaves the old one.
void SetHighlighter(TCustomInkory* AEditor, const QString& AName, bool AForce = false);
// By the file's extension through the file types of the options.
void SetHighlighterByFileName(TCustomInkory* AEditor, const QString& AFilename);
// Settles ".h" and ".m" files (Objective-C, MATLAB) by the control's text.
void SetHighlighterByContent(TCustomInkory* AEditor);
// Loads a colour theme: the themes folder's file first, else the built-in one.
void SetHighlighterColors(TCustomInkory* AEditor, const QString& AName, bool AForce = false);

// A text usable as a section or file name: blanks (unless kept) and the characters
// file names may not hold become "_", then "__" shrinks to "_" in one pass.
QString GetSafeName(const QString& AText, bool AKeepBlanks = false);

QString ColorToHTMLColor(TColor AColor); // "#RRGGBB"
TColor HTMLColorToColor(const QString& AText); // clNone unless 7 characters of "#RRGGBB"

// Digit conversions of the editing commands. A text with a foreign digit is reported
// to the user and gives the empty text.
QString HexToBinary(const QString& AText);
QString BinaryToHex(const QString& AText);
// Leading "0"s skipped; any character other than "1" counts as 0. Raises EConvertError
// when the value does not fit an int.
int BinaryToInt(const QString& AText);
QString IntToBinary(int AValue, int ALength);

// The path shortened with "..." in place of leading folders to fit right - left
// pixels (at least 10) in the font; the file name is kept whole while it fits.
QString GetPathEllipsis(const QString& AText, const QFont& AFont, int ALeft, int ARight);
QString StripAmpersands(const QString& AText);
// Each button is as wide as its caption + 12, or AMinimum when wider; both scaled
// from 96 pixels per inch to the button's screen.
void SetButtonWidths(const QList<QAbstractButton*>& AButtons, int AMinimum);
