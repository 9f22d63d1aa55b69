#pragma once

#include <QComboBox>
#include <QPointer>

// A drop-down that shows a form of the caller's (PopupForm, not owned) instead of a list.
// The form is shown as a Qt::Popup under the box; the click that closes it is not
// replayed, so it does not open the form again.
class TsSelectorComboBox : public QComboBox {
public:
    explicit TsSelectorComboBox(QWidget* AParent = nullptr);

    QWidget* PopupForm() const { return FPopupForm; }
    void SetPopupForm(QWidget* AForm);
    bool SkipMenuShowing() const { return FSkipMenuShowing; }
    void SetSkipMenuShowing(bool AValue) { FSkipMenuShowing = AValue; }

    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QPointer<QWidget> FPopupForm;
    bool FSkipMenuShowing = false;
};
