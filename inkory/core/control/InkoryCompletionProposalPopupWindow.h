#pragma once

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/ShiftState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollBar;
class TCustomInkory;
class TInkoryLines;

// The completion list: a frameless window below (or above) the caret line that never
// takes the focus from its control. The control sends it keys through its handler
// chains while it exists, and frees it. Rows are 0-based indexes into the shown items.
class TInkoryCompletionProposalPopupWindow : public QWidget {
    Q_OBJECT
public:
    explicit TInkoryCompletionProposalPopupWindow(TCustomInkory* AOwner);
    ~TInkoryCompletionProposalPopupWindow() override;

    void Assign(TInkoryCompletionProposal* ACompletionProposal);
    // APoint: screen pixels of the caret's cell moved one line down.
    void Execute(const QString& ACurrentString, QPoint APoint, const TCompletionProposalOptions& AOptions);
    QString GetCurrentInput() const; // the word part left of the caret
    void MoveSelection(int ADelta);
    void MouseWheel(TShiftState AShift, int AWheelDelta); // delta: 120 per notch

    std::vector<TInkoryCompletionProposalItem>& Items() { return FItems; }
    const std::vector<int>& ItemIndexArray() const { return FItemIndexArray; } // shown rows
    const QString& CurrentString() const { return FCurrentString; }
    void SetCurrentString(const QString& AValue);
    int TopLine() const { return FTopLine; }
    void SetTopLine(int AValue);
    int SelectedLine() const { return FSelectedLine; }
    void SetSelectedLine(int AValue);
    int ItemHeight() const { return FItemHeight; }
    bool CodeInsight() const { return FCodeInsight; }
    void SetCodeInsight(bool AValue) { FCodeInsight = AValue; }
    bool ShowDescription() const { return FShowDescription; }
    void SetShowDescription(bool AValue) { FShowDescription = AValue; }
    bool ValueSet() const { return FValueSet; }
    QScrollBar* ScrollBar() const { return FScrollBar; }

    std::function<void(QObject*, QChar)> OnValidate; // (sender, end token), the popup's own by default
    std::function<void(QObject*, QChar&)> OnKeyPress;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    void PopupKeyDown(QObject* ASender, std::uint16_t& AKey, TShiftState AShift);
    void PopupKeyPress(QObject* ASender, QChar& AKey);
    void Validate(QObject* ASender, QChar AEndToken);
    void Backspace(TShiftState AShift, std::uint16_t ACommand);
    void UpdateScrollBar();
    void UpdateHeight();
    int ShownCount() const { return int(FItemIndexArray.size()); }
    int MaxTopLine() const;
    QRect ClientRect() const; // inside the border, left of the scroll bar

    TColor FBorderColor = 0x808080;
    int FBorderWidth = 0;
    bool FCaseSensitive = false;
    bool FCodeInsight = false;
    TInkoryCompletionProposal* FCompletionProposal = nullptr;
    QString FCurrentString;
    bool FFiltered = false;
    int FFormWidth = 0;
    int FItemDescriptionWidth = 0;
    int FItemHeight = 1;
    std::vector<int> FItemIndexArray;
    std::vector<TInkoryCompletionProposalItem> FItems;
    int FItemWidth = 0;
    TInkoryLines* FLines = nullptr;
    int FMargin = 2;
    QPointer<TCustomInkory> FOwner;
    QScrollBar* FScrollBar = nullptr; // child widget
    int FSelectedLine = 0;
    bool FShowDescription = false;
    int FTopLine = 0;
    bool FValueSet = false;
};
