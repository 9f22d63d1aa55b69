#pragma once

#include <QScrollArea>
#include <QWidget>

class QDialog;

// The host of the option pages inside the options window: scrolls a page that is
// larger than the window.
class TMyScrollBox : public QScrollArea {
public:
    explicit TMyScrollBox(QWidget* AParent = nullptr);
};

// The base of every option page. A page is made the first time its node is selected,
// loads its controls from the options container when first shown, and when the
// options window goes away stores them (the window was closed with OK) or discards.
// Pages override the hooks; the window drives them through the public operations.
class TMyOptionsBaseFrame : public QWidget {
public:
    // AOwner: the options window; its result decides between PutData and CancelData.
    explicit TMyOptionsBaseFrame(QDialog* AOwner);

    void ShowFrame(bool AInitialize);
    void HideFrame();
    void PostData() { PutData(); }
    void RefreshData() { GetData(); }
    void SetControlFocus(const QString& AName);
    // Called by the window just before it deletes its pages (virtual calls are over
    // once the destructor runs).
    void DestroyFrame();

    bool Initialized() const { return FInitialized; }
    // Makes a page that ShowFrame left for the window's next paint visible at once, for
    // callers that need its controls on screen now.
    void ShowPending();
    // Leaves the styling of the new page and its controls to their first show (the
    // window calls it once the page is made).
    void DeferStyling();
    // A page that fills the options area (a list of its own) keeps the area's size when
    // shown; any other page takes the size of its content at every show.
    bool FillsHost() const { return FFillsHost; }

protected:
    virtual void CancelData() { }
    virtual void DoHideFrame() { }
    virtual void GetData() { }
    virtual void Init() { }
    virtual void PutData() { }
    virtual void UpdateControls() { }

    // Translates the page from the language and override files; pages call it at the
    // end of their constructors, then Init().
    void Translate();

    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    // Pages with a list of their own call it in their constructors.
    void SetFillsHost(bool AValue) { FFillsHost = AValue; }

    QDialog* FOwnerForm; // not owned
    bool FFillsHost = false;
    bool FInitialized = false;

private:
    void ShowNow();

    bool FShowPending = false;
};
