#pragma once

#include "app/foundation/clickrow/ClickrowParts.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

// The button of one bar item: a flat tool button, a divider or a space. A menu opens
// from the whole button (InstantPopup) or from its arrow part (MenuButtonPopup).
class TClickrowControl : public QToolButton {
public:
    TClickrowControl(QWidget* AParent, Qt::Orientation AOrientation);

    TClickrowControlStyle Style() const { return FStyle; }
    void SetStyle(TClickrowControlStyle AValue);
    QColor ArrowColor() const; // grey while disabled
    void SetArrowColor(const QColor& AValue);
    TClickrowItemCounter& Counter() { return FCounter; }
    const TClickrowItemCounter& Counter() const { return FCounter; }
    bool DropdownButtonVisible() const { return FDropdownButtonVisible; }
    void SetDropdownButtonVisible(bool AValue) { FDropdownButtonVisible = AValue; }
    bool IgnoreFocus() const { return FIgnoreFocus; }
    void SetIgnoreFocus(bool AValue) { FIgnoreFocus = AValue; }
    Qt::Orientation Orientation() const { return FOrientation; }

    std::function<void(QObject*)> OnBeforeMenuDropdown;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QColor FArrowColor = QColor(0, 0, 0);
    TClickrowItemCounter FCounter;
    bool FDropdownButtonVisible = false;
    bool FIgnoreFocus = false;
    Qt::Orientation FOrientation;
    TClickrowControlStyle FStyle = TClickrowControlStyle::csButton;
};
