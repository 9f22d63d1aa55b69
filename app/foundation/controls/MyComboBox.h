#pragma once

#include <QComboBox>
#include <QPoint>

#include <functional>

using TMyComboBoxMouseWheelEvent
    = std::function<void(QObject* ASender, Qt::KeyboardModifiers AShift, int AWheelDelta, QPoint AMousePos)>;

// A history combo box: may ignore the mouse wheel, may strip double quotes from pasted
// text, and lets its owner see (and swallow) keys first.
class TMyComboBox : public QComboBox {
public:
    explicit TMyComboBox(QWidget* AParent = nullptr);

    bool UseMouseWheel() const { return FUseMouseWheel; }
    void SetUseMouseWheel(bool AValue) { FUseMouseWheel = AValue; }
    // Quotes are removed from the inserted text only; the clipboard keeps its text.
    bool StripQuotesInPaste() const { return FStripQuotesInPaste; }
    void SetStripQuotesInPaste(bool AValue) { FStripQuotesInPaste = AValue; }

    TMyComboBoxMouseWheelEvent OnMouseWheel;
    // Set the key to 0 to swallow it.
    std::function<void(QObject* ASender, int& AKey)> OnBeforeKeyDown;

    void Paste();
    void SelectAllText(); // posted by owners that must select after focus handling

protected:
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    bool HandleKey(QKeyEvent* AEvent); // true when the key was consumed

    bool FUseMouseWheel = false;
    bool FStripQuotesInPaste = false;
};

// A font box over the one shared list of installed families (FontNames.h), so that many
// boxes cost one font query. Names are listed in the dialog font, not in their own faces.
// A stored name that is not installed is still shown (greyed) and read back, so that
// opening and confirming a page never empties it; picking an item replaces it.
class TMyFontComboBox : public QComboBox {
public:
    explicit TMyFontComboBox(QWidget* AParent = nullptr);

    QString FontName() const;
    void SetFontName(const QString& AValue);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    static constexpr int MinimumLength = 20; // characters the box is wide enough for

    QString FMissingName; // the shown name while no installed family is selected
    bool FListReady = false; // the pop-up list has its delegate and row sizing
    mutable QSize FSizeHint; // for FSizeHintFor as the shown missing name
    mutable QString FSizeHintFor;
};
