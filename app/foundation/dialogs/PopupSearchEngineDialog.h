#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QWidget>

#include <functional>

class QAction;
class QListWidget;

using TGetSelectSearchEngineEvent = std::function<void(TInkorySearchEngine& ASearchEngine)>;
using TPopupCloseEvent = std::function<void(bool ASkipMenuShowing)>;
using TSelectSearchEngineEvent = std::function<void(TInkorySearchEngine ASearchEngine)>;

// The name of a search engine in the user's language.
QString GetSearchEngineText(TInkorySearchEngine ASearchEngine);

// A borderless list of the four search engines that drops down under a control. A
// click or Enter chooses; Esc closes and tells OnPopupClose to skip showing the menu.
class TMyPopupSearchEngineDialog : public QWidget {
    Q_OBJECT
public:
    explicit TMyPopupSearchEngineDialog(QWidget* AParent = nullptr);

    void Execute(const QPoint& AGlobalPosition); // shows it there
    void Execute(); // at the mouse cursor

    TGetSelectSearchEngineEvent OnGetSelectSearchEngine;
    TPopupCloseEvent OnPopupClose;
    TSelectSearchEngineEvent OnSelectSearchEngine;

    QListWidget* Tree() const { return FTree; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Choose(int ARow);

    QListWidget* FTree;
    QAction* FActionClose;
    bool FEscClose = false;
};
