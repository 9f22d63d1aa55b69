#pragma once

#include <QString>
#include <QStringList>

class TCustomInkory;
class QWidget;

// Cutting texts at markers. Markers of GetTextAfterChar are meant to be one character.
// Between the first start marker (the whole text without one) and the first end
// marker after it; empty when there is no end marker.
QString GetTextBetween(const QString& AText, const QString& AStartMarker, const QString& AEndMarker);
QString GetTextBefore(const QString& AMarker, const QString& AText); // the whole text without the marker
QString GetTextAfterChar(const QString& AMarker, const QString& AText); // the whole text without it
QString GetTextAfter(const QString& AMarker, const QString& AText); // empty without the marker

// How many AChar stand without a gap right before the 0-based index APosition.
int CountCharsBefore(const QString& AText, int APosition, QChar AChar);

// True when AText equals one of the strings (case folded when not ACaseSensitive).
bool MatchString(const QString& AText, const QStringList& AStrings, bool ACaseSensitive);

// Re-indents JSON without parsing it: blanks and line breaks outside strings are
// dropped, and after "{", "[" and "," a line break and AIndentSize blanks per level
// follow. An indent size below 1 gives one line without blanks outside strings. The
// text ends at its first NUL. Unbalanced brackets never indent below the left edge.
QString FormatJSON(const QString& AText, int AIndentSize, const QString& ALineBreak);

// XML on one line: line breaks inside tags become one blank, white-space-only text
// that spans lines (layout) is dropped, white space at the ends of other text shrinks
// to one blank when it spans lines, line breaks inside text become blanks. Comments,
// CDATA sections and attribute values keep their characters (line breaks in attribute
// values become blanks, as an XML parser reads them); text after the last tag stays.
QString MinifyXML(const QString& AText);

// Indented by two blanks per level, one element per line, LF line breaks. The
// document's own declaration is kept as written. Bad XML: the parser's reason (with
// line and column) goes to the error report and the input comes back unchanged.
QString FormatXML(const QString& AText, QWidget* AParent = nullptr);

// Validates the editor's text (TXMLValidator). Valid: the information "Document is
// valid."; invalid: the caret moves to the error and its reason is reported.
bool ValidateXML(TCustomInkory* AEditor);
