#pragma once

#include "app/foundation/forms/MyForm.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QAction;
class QLineEdit;
class QTimer;
class QTreeWidget;

// Lists every action of the main window that has a shortcut (shortcut, caption, hint),
// sorted by shortcut and filtered by a search box. A top-level window of its own.
class TShortcutsForm : public TMyForm {
    Q_OBJECT
public:
    explicit TShortcutsForm(QWidget* AParent = nullptr);

    // Shows the one window (created on first use) over the given actions (not owned).
    static TShortcutsForm* ClassShow(const QList<QAction*>& AActionList);

    // The rows for a search text: [0] shortcut text(s), [1] caption, [2] hint; sorted by
    // the shortcut text without regard to case.
    static QList<QStringList> ListRows(const QList<QAction*>& AActions, const QString& ASearch);
    void FillList();

    QTreeWidget* VirtualDrawTree() const { return FTree; }
    QLineEdit* EditSearch() const { return FEditSearch; }
    QTimer* TimerSearch() const { return FTimerSearch; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    QList<QPointer<QAction>> FActionList;
    QTreeWidget* FTree;
    QLineEdit* FEditSearch;
    QTimer* FTimerSearch;
};

// The ASCII-art tool window: an empty options group, nothing more yet. Closing hides it.
class TASCIIArtToolForm : public TMyForm {
    Q_OBJECT
public:
    explicit TASCIIArtToolForm(QWidget* AParent = nullptr);

protected:
    void closeEvent(QCloseEvent* AEvent) override;
};

TASCIIArtToolForm* ASCIIArtToolForm();
