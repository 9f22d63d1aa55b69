#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <functional>

class QAction;
class QListWidget;
#include <QStringList>
class QToolBar;

using TClipboardHistoryOnInsertInEditor = std::function<void(const QString& AText)>;

// The recent clipboard texts, in a non-modal window that stays on top: copy one back,
// insert it into the editor, or clear the caller's list. The window remembers its
// size and position ("ClipboardHistorySize", "ClipboardHistoryPosition") unless it is
// closed minimized or maximized, and frees itself on close.
class TClipboardHistoryDialog : public TBaseDialog {
    Q_OBJECT
public:
    // The single window, made on first call.
    static TClipboardHistoryDialog* Instance();
    static bool Exists();

    // AItems stays the caller's; it must outlive the window (Clear all empties it).
    void Open(QStringList* AItems);
    void SetOnInsertInEditor(TClipboardHistoryOnInsertInEditor AEvent) { FOnInsertInEditor = std::move(AEvent); }

    QListWidget* Tree() const { return FTree; }
    QAction* ActionCopyToClipboard() const { return FActionCopyToClipboard; }
    QAction* ActionInsertInEditor() const { return FActionInsertInEditor; }
    QAction* ActionClearAll() const { return FActionClearAll; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TClipboardHistoryDialog();
    ~TClipboardHistoryDialog() override;
    void Refill();
    void UpdateActions();
    QString SelectedText() const;

    QStringList* FClipboardHistoryItems = nullptr;
    TClipboardHistoryOnInsertInEditor FOnInsertInEditor;
    QListWidget* FTree;
    QToolBar* FClickrow;
    QAction* FActionCopyToClipboard;
    QAction* FActionInsertInEditor;
    QAction* FActionClearAll;
};
