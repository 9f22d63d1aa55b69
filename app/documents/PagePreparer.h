#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

class TsTabSheet;

// Pages opened out of sight, readied one per turn of the event loop once the work that
// opened them is done: while AReady says no (a batch open lets paint events through
// between its files) the pages wait. Input and paint events are answered between two
// pages. A page gone or shown meanwhile is skipped by the preparing function.
class TPagePreparer : public QObject {
public:
    TPagePreparer(std::function<bool()> AReady, std::function<void(TsTabSheet*)> APrepare);

    void Add(TsTabSheet* ATabSheet);
    bool Idle() const { return FPages.empty(); }

private:
    void Next();

    std::function<bool()> FReady;
    std::function<void(TsTabSheet*)> FPrepare;
    std::deque<QPointer<TsTabSheet>> FPages;
    QTimer FTimer;
};
