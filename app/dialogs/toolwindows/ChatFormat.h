#pragma once

#include <QString>
#include <QStringList>

// The kinds of chat messages, in their stored order.
enum TMessageKind : int { mkUser, mkAssistant, mkSystem, mkError };

// A message's text as lines of HTML: HTML in the text is escaped first, then code
// fences become <pre> blocks, backtick pairs <span>s, "**" pairs bold, "---" lines
// rules, "##"/"###" lines bold titles, and lines outside <pre> end with <br> except
// beside a block. Lines inside a block keep their breaks.
QStringList ChatMessageHtmlLines(const QString& AText);

// The icon of a message kind ("" for the user's own messages).
QString ChatMessageIcon(TMessageKind AKind);

// The anchor that marks where message APosition starts in the view.
QString ChatPositionAnchor(int APosition);

// The style sheet of the conversation view.
QString ChatStyleSheet();

// Text copied from the view without position markers and surrounding blanks.
QString ChatCopyText(const QString& ASelected, int AMessageCount);

// The language constant's welcome text under the logo.
QString ChatWelcomeHtml(const QString& AWelcome);
