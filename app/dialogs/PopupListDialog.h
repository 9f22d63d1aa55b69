#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

using TPopupCloseEvent = std::function<void(bool ASkipMenuShowing)>;

// Where a window of AWanted's size, wanted at AWanted's top-left, lies wholly within
// AAvailable (screen coordinates), moved as little as needed.
QPoint PlaceWithin(const QRect& AWanted, const QRect& AAvailable);

// The base of the drop-down pickers of the title bar and the status bar: a borderless
// list (with a search box in those that have one) that the caller places under its
// button and shows with Execute. A click or Enter chooses the selected row and hides
// the popup; Esc hides it and tells OnPopupClose so. The popup is sized to its rows,
// at most MaxHeightFactor times the height of its popup parent.
class TPopupListDialog : public QWidget {
    Q_OBJECT
public:
    void SetPopupParent(QWidget* AParent) { FPopupParent = AParent; }
    void Execute(const QPoint& AGlobalPosition);

    TPopupCloseEvent OnPopupClose;

    QTreeWidget* Tree() const { return FTree; }
    QLineEdit* ButtonedEdit() const { return FSearch; }
    // Rows the search leaves visible, top to bottom.
    QStringList VisibleTexts() const;
    // Chooses the row as a click would.
    void ChooseRow(int ARow);

protected:
    TPopupListDialog(QWidget* AOwner, const QString& AName, bool ASearch, double AMaxHeightFactor);
    virtual void Fill() = 0; // asks for the current value, adds the rows, selects the current one
    virtual void Choose(QTreeWidgetItem* AItem) = 0; // fires the choice event
    QTreeWidgetItem* AddRow(const QString& AText, const QVariant& AData);
    void Search(const QString& AText);
    void FitSize(int AWidestText);

    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    QTreeWidget* FTree;
    QLineEdit* FSearch = nullptr;

private:
    void MoveSelection(int ADelta);

    QWidget* FPopupParent = nullptr;
    QAction* FActionClose;
    double FMaxHeightFactor;
    bool FEscClose = false;
};
