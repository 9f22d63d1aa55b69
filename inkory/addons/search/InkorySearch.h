#pragma once

#include "inkory/addons/search/InkorySearchOptions.h"
#include "inkory/addons/search/InkorySearchTypes.h"
#include "platform/runtime/Persistent.h"

#include <vector>

// The strip beside the text with a tick per search hit. Every notification is scSearch.
class TInkorySearchMap : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider);

    TInkorySearchMapAlign Align() const { return FAlign; }
    void SetAlign(TInkorySearchMapAlign AValue);
    Qt::CursorShape Cursor() const { return FCursor; }
    void SetCursor(Qt::CursorShape AValue) { FCursor = AValue; }
    TInkorySearchMapOptions Options() const { return FOptions; }
    void SetOptions(TInkorySearchMapOptions AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue); // a negative width is 0
    int GetWidth() const { return FVisible ? FWidth : 0; } // pixels taken in the layout

    TInkorySearchChangeEvent OnChange;

private:
    void DoChange();

    TInkorySearchMapAlign FAlign = saRight;
    Qt::CursorShape FCursor = Qt::ArrowCursor;
    TInkorySearchMapOptions FOptions { moShowActiveLine };
    bool FVisible = false;
    int FWidth = 5;
};

// Searching within the selection; the bounds are stored when the mode is switched on.
class TInkorySearchInSelection : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    TInkoryTextPosition SelectionStartPosition;
    TInkoryTextPosition SelectionEndPosition;

    TInkorySearchChangeEvent OnChange;

private:
    bool FActive = false;
};

// "word NEAR:n word": the two words with MinDistance..MaxDistance words between them.
class TInkorySearchNearOperator : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Enabled = false;
    int MaxDistance = 3;
    int MinDistance = 1;
};

// The control's search settings and the hits of its last search (Items, in text order).
class TInkorySearch : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySearch(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    void Execute(); // OnChange(scSearch)
    void SetOption(TInkorySearchOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    void ClearItems() { Items.clear(); }
    // Index of the first hit at or after APosition; -1 when none (wraps with soWrapAround).
    int GetNextSearchItemIndex(const TInkoryTextPosition& APosition) const;
    // Index of the last hit that ends at or before APosition; -1 when none (wraps likewise).
    int GetPreviousSearchItemIndex(const TInkoryTextPosition& APosition) const;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    TInkorySearchEngine Engine() const { return FEngine; }
    void SetEngine(TInkorySearchEngine AValue);
    TInkorySearchInSelection* InSelection() const { return FInSelection; }
    void SetInSelection(TInkorySearchInSelection* AValue) { FInSelection->Assign(AValue); }
    TInkorySearchMap* Map() const { return FMap; }
    void SetMap(TInkorySearchMap* AValue) { FMap->Assign(AValue); }
    TInkorySearchNearOperator* NearOperator() const { return FNearOperator; }
    void SetNearOperator(TInkorySearchNearOperator* AValue) { FNearOperator->Assign(AValue); }
    const TInkorySearchChangeEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TInkorySearchChangeEvent& AValue); // also Map's and InSelection's
    TInkorySearchOptions Options() const { return FOptions; }
    void SetOptions(TInkorySearchOptions AValue) { FOptions = AValue; }
    TInkoryResultPosition ResultPosition() const { return FResultPosition; }
    void SetResultPosition(TInkoryResultPosition AValue) { FResultPosition = AValue; }
    const QString& SearchText() const { return FSearchText; }
    void SetSearchText(const QString& AValue); // searches even when unchanged
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    std::vector<TInkorySearchItem> Items;
    int ItemIndex = 0;

private:
    void DoChange(TInkorySearchChanges AEvent);

    bool FEnabled = true;
    TInkorySearchEngine FEngine = seNormal;
    TInkorySearchInSelection* FInSelection; // owned (Qt parent)
    TInkorySearchMap* FMap; // owned (Qt parent)
    TInkorySearchNearOperator* FNearOperator; // owned (Qt parent)
    TInkorySearchChangeEvent FOnChange;
    TInkorySearchOptions FOptions { soBeepIfStringNotFound, soHighlightResults, soSearchOnTyping,
        soShowSearchMatchNotFound };
    TInkoryResultPosition FResultPosition = rpMiddle;
    QString FSearchText;
    bool FVisible = false;
};

// The control's replace settings.
class TInkoryReplace : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;
    void SetOption(TInkoryReplaceOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TInkoryReplaceTextAction Action() const { return FAction; }
    void SetAction(TInkoryReplaceTextAction AValue) { FAction = AValue; }
    TInkorySearchEngine Engine() const { return FEngine; }
    void SetEngine(TInkorySearchEngine AValue);
    TInkoryReplaceOptions Options() const { return FOptions; }
    void SetOptions(TInkoryReplaceOptions AValue) { FOptions = AValue; }

    TInkoryReplaceChangeEvent OnChange;

private:
    TInkoryReplaceTextAction FAction = rtaReplace;
    TInkorySearchEngine FEngine = seNormal;
    TInkoryReplaceOptions FOptions { roPrompt };
};

// Text positions in text order.
inline bool TextPositionBefore(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}
