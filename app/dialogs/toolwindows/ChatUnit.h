#pragma once

#include "app/dialogs/toolwindows/ChatFormat.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextBlockFormat>

#include <memory>

class QTextDocument;
class QThread;
class QThreadPool;

// What one unit of the conversation view is made of: the head of a message (its icon
// and anchor) when the unit starts one, and the message's text, whole or a part of it,
// turned into HTML where the unit is built.
struct TChatUnitSource {
    TMessageKind Kind = mkUser;
    int Position = -1; // the message whose head starts the unit; -1 for a later part
    QString Text;
    TChatTextState Start; // where the rules stand at the start of Text
    bool NextIsFence = false;
    bool Continued = false; // another part of the message follows
};

// What every unit is built with: the view's font, the pictures of the heads by name,
// the width to lay out at (pixels) and the thread that will own the document.
struct TChatUnitStyle {
    QFont Font;
    QHash<QString, QImage> Icons;
    qreal Width = 0;
    QThread* Owner = nullptr;
};

// The size of text (characters) a unit holds at most, about; one is built in a few
// milliseconds.
constexpr qsizetype ChatUnitCharacters = 2000;

// The indent and colour of a message kind's text.
QTextBlockFormat ChatMessageBlockFormat(TMessageKind AKind);

// A message's text cut into units of a bounded size, the first with the message's head.
// Any thread.
QList<TChatUnitSource> ChatUnitSources(TMessageKind AKind, int APosition, const QString& AText);

// Builds the unit's document and lays it out at AStyle.Width; any thread. On return the
// document belongs to AStyle.Owner, and no other thread may touch it.
std::shared_ptr<QTextDocument> BuildChatUnit(const TChatUnitSource& ASource, const TChatUnitStyle& AStyle);

// What the estimate of a unit's height needs of a font, in pixels. Asking the font
// takes the font database's lock, which the workers laying out units hold often, so it
// is asked once for many units.
struct TChatUnitMetrics {
    qreal AverageCharWidth = 0;
    qreal LineSpacing = 0;
};
TChatUnitMetrics ChatUnitMetrics(const QFont& AFont);

// The unit's height in pixels before it is laid out, from its count of lines.
qreal EstimatedChatUnitHeight(const TChatUnitSource& ASource, const TChatUnitMetrics& AMetrics, qreal AWidth);

// The threads that build units beside the window: a few only, so that the
// user-interface thread never waits for a processor.
QThreadPool* ChatWorkerPool();
