#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

// Files and folders dragged from a file manager onto an area of the main window (the
// document columns). The drag is taken before the widget under the mouse sees it, so a
// text control never pastes the dropped names as text. Installed on the application.
// User-interface thread only.
class TDropFileTarget : public QObject {
public:
    explicit TDropFileTarget(QObject* AOwner);

    std::function<bool()> Enabled; // the option; none: always
    std::function<bool(QWidget*)> Covers; // whether a widget lies in the area
    // After the drop has been answered (a dialog must not open inside the drag): the
    // widget under the mouse, the point in its coordinates and the dropped names.
    std::function<void(QWidget* ATarget, const QPoint& APos, const QStringList& AFiles)> OnDrop;

    // The local files of a drop: a folder gives the files directly inside it, by name,
    // without its sub-folders; hidden entries of a folder are left out.
    static QStringList DroppedFiles(const QList<QUrl>& AUrls);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool Takes(QObject* AWatched, QEvent* AEvent) const;
};
