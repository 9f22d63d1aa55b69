#pragma once

#include "app/foundation/controls/LookTreeView.h"

#include <functional>

// The tree of a result or bookmarks tab, in the program's tree looks.
class TOutputTreeView : public TLookTreeView {
public:
    using TLookTreeView::TLookTreeView;

    std::function<void()> OnFollow; // Up or Down released: the caller may open the new line

protected:
    void keyReleaseEvent(QKeyEvent* AEvent) override;
};
