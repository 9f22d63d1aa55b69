#pragma once

#include <QMenu>
#include <QPointer>

// A popup menu that shows a form instead of items, so that popup dialogs can hang
// where a menu is expected (a drop-down button, a title-bar item). The form stays the
// caller's.
class TFormPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TFormPopupMenu(QWidget* AOwner = nullptr);

    QWidget* Form() const { return FForm; }
    void SetForm(QWidget* AForm) { FForm = AForm; }
    bool StatusBar() const { return FStatusBar; }
    void SetStatusBar(bool AValue) { FStatusBar = AValue; }

    // Shows the form at (X, Y + 2 scaled pixels), or with StatusBar at X and 32 scaled
    // pixels below the top of the main window. Global coordinates.
    void Popup(int X, int Y);
    QPoint PopupPoint(int X, int Y) const;

private:
    QPointer<QWidget> FForm;
    bool FStatusBar = false;
};

TFormPopupMenu* CreateFormPopupMenu(QWidget* AOwner, QWidget* AForm, bool AStatusBar);
