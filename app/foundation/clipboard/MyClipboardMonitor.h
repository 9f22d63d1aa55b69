#pragma once

#include <QObject>

#include <functional>

// Tells its owner whenever the system clipboard's content changes (the main window
// feeds its clipboard history from it). Content that a password manager marks secret
// (x-kde-passwordManagerHint) is not reported. Under Wayland the desktop tells a
// program of clipboard changes only while one of its windows has the focus, so changes
// made meanwhile arrive on the next activation or not at all.
// User-interface thread only.
class TMyClipboardMonitor : public QObject {
public:
    explicit TMyClipboardMonitor(QObject* AOwner = nullptr);
    ~TMyClipboardMonitor() override;

    bool Enabled() const { return FEnabled; }
    // Enabling reports the current content once, as joining the desktop's notification does.
    void SetEnabled(bool AValue);

    std::function<void(QObject* ASender)> OnChange;

protected:
    // Runs OnChange; an exception of the handler goes to the error report and never
    // leaves the clipboard's signal.
    virtual void Change();

private:
    void ClipboardChanged();

    bool FEnabled = false;
    QMetaObject::Connection FConnection;
};

// True when the clipboard holds content marked secret by a password manager.
bool IsClipboardSecret();
