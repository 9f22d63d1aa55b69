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

// Where the rules stand at the start of a line: inside a fenced block, inside a backtick
// pair, inside a "**" pair, and just after a fence line.
struct TChatTextState {
    bool InCode = false;
    bool SpanOpen = false;
    bool BoldOpen = false;
    bool AfterFence = false;
};

// The lines of a part of a message's text as HTML, from AState (advanced past them);
// ANextIsFence tells whether a fence line follows the part.
QStringList ChatTextHtmlLines(QStringView AText, TChatTextState& AState, bool ANextIsFence);

// A part of a message's text (whole lines), with what its HTML depends on before and
// after it.
struct TChatTextPart {
    QStringView Text;
    TChatTextState Start;
    bool NextIsFence = false;
};

// AText cut between lines into parts of about APartSize characters, each of which can be
// turned into HTML on its own; in order, their HTML lines are the message's. The parts
// look into AText, which must outlive them.
QList<TChatTextPart> ChatTextParts(QStringView AText, qsizetype APartSize);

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
