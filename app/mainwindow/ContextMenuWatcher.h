#pragma once

#include <QContextMenuEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Right clicks into the widgets of one window, before the widgets see them: AShow gets
// the widget under the mouse and the global point and answers whether it showed a menu
// (which then stands in for the widget's own). Installed on the application.
class TContextMenuWatcher : public QObject {
public:
    using TShow = std::function<bool(QWidget* AWidget, const QPoint& AGlobalPos)>;

    TContextMenuWatcher(QWidget* AWindow, TShow AShow)
        : QObject(AWindow)
        , FWindow(AWindow)
        , FShow(std::move(AShow))
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::ContextMenu)
            return false;
        auto* widget = qobject_cast<QWidget*>(AWatched);
        return widget && widget->window() == FWindow
            && FShow(widget, static_cast<QContextMenuEvent*>(AEvent)->globalPos());
    }

private:
    QWidget* FWindow;
    TShow FShow;
};
