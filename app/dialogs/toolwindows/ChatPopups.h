#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QSlider;

// A drop-down list under a tool-row button of the chat window: choosing an entry reports
// it and hides the list; Esc hides it too and says so.
class TChatListPopup : public QWidget {
public:
    explicit TChatListPopup(QWidget* AParent);

    // Fills the list, selects the current value and shows it under AAnchor.
    void Popup(QWidget* AAnchor);
    QListWidget* List() const { return FList; }

    std::function<void(QString&)> OnGetSelected;
    std::function<void(const QString&)> OnSelect;
    std::function<void(bool AEscClose)> OnPopupClose;

protected:
    virtual QStringList Entries() const = 0;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    void Choose();

    QListWidget* FList;
    bool FEscClose = false;
};

// The providers that have a key.
class TPopupAIChatAPIDialog : public TChatListPopup {
public:
    using TChatListPopup::TChatListPopup;

protected:
    QStringList Entries() const override;
};

// The selected provider's models, the saved one included.
class TPopupAIChatModelDialog : public TChatListPopup {
public:
    using TChatListPopup::TChatListPopup;

protected:
    QStringList Entries() const override;
};

// The four sampling options of the chat requests, in tenths on sliders.
class TPopupAIChatOptionsDialog : public QDialog {
public:
    explicit TPopupAIChatOptionsDialog(QWidget* AParent);

    // Shows the dialog modally; OK stores the four options.
    static bool Execute(QWidget* AParent);
    // A slider's value as shown: tenths with a full stop, whatever the locale.
    static QString ValueText(int APosition);

    QSlider* TrackBarPresencePenalty;
    QSlider* TrackBarFrequencyPenalty;
    QSlider* TrackBarTemperature;
    QSlider* TrackBarTopP;

private:
    QSlider* AddSlider(const QString& AName, const QString& ACaption, int AMinimum, int AMaximum, int AValue);
    void Store();
};
