#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

// The load time as the status bar shows it: "1 min 15.250 s", or "2.345 s" under a
// minute. Minutes are whole minutes of the load, however many (61 min, not 1 min).
QString FormatOpeningTime(qint64 AMilliseconds, const QString& AMinute, const QString& ASecond);

// The caret format with "<row>" and "<column>" replaced (both from 1, in the view).
QString FormatCaretPosition(const QString& AFormat, int ARow, int AColumn);

// "CRLF", "LF" or "CR".
QString LineBreakText(TInkoryLineBreak ABreak);

// The four figures of a selection. Length counts a CR LF as 2, like the control's offsets.
struct TSelectionInfo {
    qint64 Length = 0;
    qint64 Lines = 0;
    qint64 Words = 0;
    qint64 Characters = 0; // visible characters: everything above the blank
    bool operator==(const TSelectionInfo&) const = default;
};

// Which characters below 256 end a word (the control's word-break set); the others never do.
using TWordBreakTable = std::array<bool, 256>;

// Words and visible characters of the pieces, counted the way the control counts them:
// a word is a run of characters above the blank that are not word breaks, and counts
// only when all of it is letters. A word never spans two pieces (each is one line).
// Safe on any thread: it reads only its arguments.
void CountWordsAndCharacters(
    const QList<QString>& APieces, const TWordBreakTable& ABreaks, qint64& AWords, qint64& ACharacters);
// The same for pieces held one byte a character (Latin-1), counted where they are.
void CountWordsAndCharacters(
    const std::vector<QLatin1StringView>& APieces, const TWordBreakTable& ABreaks, qint64& AWords, qint64& ACharacters);

// The resource texts the status bar joins its figures with.
struct TSelectionInfoLabels {
    QString Length = QStringLiteral("Length");
    QString LineCount = QStringLiteral("Line count");
    QString WordCount = QStringLiteral("Word count");
    QString CharacterCount = QStringLiteral("Character count");
};

// "Length: 12   Line count: 2   Word count: 3   Character count: 10".
QString SelectionInfoText(const TSelectionInfo& AInfo, const TSelectionInfoLabels& ALabels);
