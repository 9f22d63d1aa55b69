#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class TClickrow;

// One collapsible group of the roll-out menu: a title button over a column of buttons.
// Clicking the title expands or collapses the group.
class TRollOutPanel : public QWidget {
public:
    TRollOutPanel(const QString& ATitle, QWidget* AParent = nullptr);

    TClickrow* Bar() const { return FBar; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool AValue);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    void SetTitle(const QString& ATitle);
    // Runs when a click on the title is about to expand the group (the accordion of the
    // roll-out menu collapses the other groups here).
    std::function<void(TRollOutPanel*)> OnBeforeExpand;

private:
    QToolButton* FTitle;
    TClickrow* FBar;
    bool FExpanded = true;
};
