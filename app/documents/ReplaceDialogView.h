#pragma once

#include <QString>

#include <functional>

class TInkory;

// What the document manager needs of the modeless replace dialog: its texts and
// choices, its status line and its four events. The dialog itself lives with the other
// search dialogs; the manager binds the events when it shows the dialog.
class TReplaceDialogView {
public:
    virtual ~TReplaceDialogView() = default;

    virtual QString SearchText() const = 0;
    virtual void SetSearchText(const QString& AValue) = 0;
    virtual QString ReplaceText() const = 0;
    virtual bool Forward() const = 0; // the direction chosen
    virtual bool ReplaceInActiveFile() const = 0; // else all open files
    // The dialog's search (or replace) options put into the editor's search (replace)
    // settings.
    virtual void ApplySearchOptions(TInkory* AEditor) = 0;
    virtual void ApplyReplaceOptions(TInkory* AEditor) = 0;
    virtual void SetStatusText(const QString& AValue) = 0;
    virtual void ShowModeless() = 0;
    virtual void FocusSearchText() = 0;

    std::function<void()> OnFindNext;
    std::function<void()> OnReplace;
    std::function<void()> OnReplaceAll;
    std::function<void()> OnSearch;
};
