#pragma once

#include <QString>

class QTextDocument;

// A small reader of rich text into a QTextDocument: groups (nested at most
// RTFMaxGroupDepth deep; deeper content is dropped rather than risking the stack), the
// font and colour tables, "\uN" with its fallback skip, "\'hh" through the code page of
// the current font or of "\ansicpg", bold, italic, underline, font size, colours and
// paragraphs. Unknown destinations ("\*" groups, pictures, headers, the style sheet)
// are skipped. Malformed input gives what was read up to the fault, never an error.
// ADocument is cleared first.
constexpr int RTFMaxGroupDepth = 64;
void ReadRTF(const QString& ARTF, QTextDocument* ADocument);
