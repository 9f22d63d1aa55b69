#pragma once

#include <QList>
#include <QObject>

class QSplitter;

// Keeps the document columns of a splitter in proportion. The widths the columns start
// with (the stored ones, or equal ones) are taken as shares of the splitter's width and
// applied whenever the splitter gets a new size: its real size comes only once the
// window is shown and placed, so widths set before that would be measured against a
// splitter that is not laid out yet. Dragging a handle takes the shares anew.
class TColumnProportions : public QObject {
public:
    explicit TColumnProportions(QSplitter* ASplitter);

    // Widths in any unit; none, or a list that does not fit the columns, means equal.
    void SetShares(const QList<int>& AWidths);
    void Apply();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void TakeShares();

    QSplitter* FSplitter;
    QList<double> FShares;
    bool FApplying = false;
};
