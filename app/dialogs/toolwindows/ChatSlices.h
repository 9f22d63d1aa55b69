#pragma once

#include <QDeadlineTimer>

#include <functional>

class QObject;

// What a slice of work reports back: finished, more to do, or waiting for a worker
// thread (asked again a little later rather than at once).
enum TChatSliceResult : int { srDone, srMore, srWaiting };

// A job that adds to the chat window a little at a time, until ADeadline.
using TChatSliceJob = std::function<TChatSliceResult(const QDeadlineTimer& ADeadline)>;

// Runs AJob in slices across turns of the event loop until it reports srDone or AOwner
// is destroyed. All jobs share one budget per turn, so that a conversation being
// restored and an answer arriving together still leave the window free to react between
// turns. User-interface thread only.
void QueueChatSlices(QObject* AOwner, TChatSliceJob AJob);
