/*
 * Shows a list of completion items at the editor's caret, narrows or scrolls it as the user types,
 * and puts the chosen item into the text. Assign has to run before Execute, which reads the
 * proposal it stores. Execute sorts FItems and fills FItemIndexArray, which maps each shown row to
 * an item; FTopLine and FSelectedLine count rows of that array, not items. The window takes no
 * focus, so its keys come through handlers registered on the owner. Key presses change
 * FCurrentString, and accepting a row goes through OnValidate, by default Validate, which edits
 * the owner's text and hides the list.
 */
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TInkoryCompletionProposalPopupWindow::TInkoryCompletionProposalPopupWindow(TCustomInkory* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , FOwner(AOwner)
{
    // Showing the list must not activate it, or the editor would lose the caret and the typing
    // that drives the list.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    FScrollBar = new QScrollBar(Qt::Vertical, this);
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->hide();
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int AValue) { SetTopLine(AValue); });
    // Only a default: keys and double clicks call OnValidate, so replacing it changes what
    // accepting a row does.
    OnValidate = [this](QObject* ASender, QChar AEndToken) { Validate(ASender, AEndToken); };
    AOwner->AddKeyDownHandler(TInkoryKeyEvent(this, &TInkoryCompletionProposalPopupWindow::PopupKeyDown));
    AOwner->AddKeyPressHandler(TInkoryKeyPressWEvent(this, &TInkoryCompletionProposalPopupWindow::PopupKeyPress));
}

TInkoryCompletionProposalPopupWindow::~TInkoryCompletionProposalPopupWindow()
{
    // The handlers carry this object's pointer, so they must be gone before it is. They are
    // rebuilt from the same object and method as in the constructor in order to match.
    if (FOwner) {
        FOwner->RemoveKeyDownHandler(TInkoryKeyEvent(this, &TInkoryCompletionProposalPopupWindow::PopupKeyDown));
        FOwner->RemoveKeyPressHandler(
            TInkoryKeyPressWEvent(this, &TInkoryCompletionProposalPopupWindow::PopupKeyPress));
    }
}

void TInkoryCompletionProposalPopupWindow::Assign(TInkoryCompletionProposal* ACompletionProposal)
{
    // VisibleLines and the other options are read from the proposal when needed, but case
    // sensitivity and filtering are copied here and stay fixed until the next Assign.
    FCompletionProposal = ACompletionProposal;
    FCaseSensitive = ACompletionProposal->Options.Contains(cpoCaseSensitive);
    FFiltered = ACompletionProposal->Options.Contains(cpoFiltered);
    FFormWidth = ACompletionProposal->Width;
    FLines = FOwner->Lines();
}

QString TInkoryCompletionProposalPopupWindow::GetCurrentInput() const
{
    // Walks back from the caret to the nearest word break, blank or control character. With
    // "foo.bar", the caret at Char 7 and '.' as a break, end is 6, start stops at 4 and the result
    // is "ba".
    const TInkoryTextPosition caret = FOwner->TextPosition();
    if (caret.Line < 0 || caret.Line >= FLines->Count())
        return {};
    const QString& line = FLines->Strings(caret.Line);
    // Char counts from 1, so Char - 1 is the number of characters before the caret; the minimum
    // covers a caret beyond the end of the line.
    const int end = std::min(caret.Char - 1, int(line.size()));
    int start = end;
    while (start > 0 && line.at(start - 1).unicode() > 32 && !FOwner->IsWordBreakChar(line.at(start - 1)))
        --start;
    return line.mid(start, end - start);
}

void TInkoryCompletionProposalPopupWindow::Execute(
    const QString& ACurrentString, QPoint APoint, const TCompletionProposalOptions& AOptions)
{
    // Sorting comes before the index array is filled, since its entries are positions in FItems
    // and a later sort would make them point at other items.
    SortCompletionProposalItems(FItems, AOptions.SortByDescription, AOptions.SortByKeyword);
    FItemIndexArray.clear();
    for (int i = 0; i < int(FItems.size()); ++i)
        FItemIndexArray.push_back(i);
    const QFontMetricsF metrics(FOwner->Fonts()->CompletionProposal()->Font());
    setFont(FOwner->Fonts()->CompletionProposal()->Font());
    if (!FItems.empty())
        FItemHeight = std::max(1, int(std::ceil(metrics.height())));

    // Moves the window left by the width of the text already typed, so that the list starts near
    // the beginning of the word rather than at the caret.
    int x = APoint.x() - int(std::lround(metrics.horizontalAdvance(ACurrentString)));
    int y = APoint.y();
    // Compares character counts, so just one string per column has to be measured. An empty list
    // gives an empty string.
    auto longest = [this](QString TInkoryCompletionProposalItem::*AField) {
        const QString* result = nullptr;
        for (const auto& item : FItems)
            if (!result || (item.*AField).size() > result->size())
                result = &(item.*AField);
        return result ? *result : QString();
    };
    FItemWidth = int(std::ceil(metrics.horizontalAdvance(longest(&TInkoryCompletionProposalItem::Keyword))));
    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = FItemWidth + 2 * scrollWidth;
    const bool descriptions
        = std::any_of(FItems.begin(), FItems.end(), [](const auto& AItem) { return !AItem.Description.isEmpty(); });
    FItemDescriptionWidth = 0;
    if (FShowDescription && descriptions) {
        // One "X" of space separates the columns; paintEvent uses FItemWidth as the offset of the
        // description.
        FItemWidth += int(std::ceil(metrics.horizontalAdvance(QStringLiteral("X"))));
        FItemDescriptionWidth
            = int(std::ceil(metrics.horizontalAdvance(longest(&TInkoryCompletionProposalItem::Description))));
        width += FItemDescriptionWidth;
    }
    const QRect desktop = FOwner->screen() ? FOwner->screen()->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // On a desktop from 0 to 1920, x = 1800 with a width of 300 becomes 1920 - 300 - 5 = 1615. A
    // window wider than the desktop starts at its left edge.
    if (x + width > desktop.x() + desktop.width())
        x = std::max(desktop.x(), desktop.x() + desktop.width() - width - 5);
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    // The 2 extra pixels leave room for the border above and below: 3 items of 18 pixels give 56.
    const int height = std::min(int(FItems.size()), visibleLines) * FItemHeight + 2;
    if (y + height > desktop.y() + desktop.height())
        y = std::max(desktop.y(), y - height - FOwner->LineHeight() - 2); // above the caret line
    resize(width, height);
    if (FCompletionProposal->Options.Contains(cpoAutoConstraints))
        setMinimumSize(width, height);
    // Has to run before the test below, as filtering by the typed text can leave no rows, and then
    // the window is not shown.
    SetCurrentString(ACurrentString);
    if (!FItemIndexArray.empty()) {
        // Set before UpdateScrollBar, which places the bar inside the border.
        FBorderWidth = FCompletionProposal->Options.Contains(cpoShowBorder) ? 1 : 0;
        UpdateScrollBar();
        move(x, y);
        show();
    }
}

void TInkoryCompletionProposalPopupWindow::UpdateHeight()
{
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    const int height = std::min(ShownCount(), visibleLines) * FItemHeight + 2;
    // The minimum is lowered before the resize, because a widget can't be made smaller than its
    // minimum size and the list would keep its old height.
    if (FCompletionProposal->Options.Contains(cpoAutoConstraints))
        setMinimumHeight(height);
    resize(this->width(), height);
}

void TInkoryCompletionProposalPopupWindow::SetCurrentString(const QString& AValue)
{
    FCurrentString = AValue;
    // Filtering rebuilds the rows and fits the height to them. Without it all items stay, and the
    // list scrolls to the first keyword that starts with the text, or to the top if there is none.
    if (FFiltered) {
        FItemIndexArray = FilterCompletionProposalItems(FItems, AValue, FCaseSensitive);
        UpdateHeight();
        FTopLine = 0;
        repaint();
    } else {
        const QLocale locale;
        FTopLine = 0;
        for (int i = 0; i < int(FItems.size()); ++i) {
            const QString& keyword = FItems[std::size_t(i)].Keyword;
            if (FCaseSensitive ? keyword.startsWith(AValue)
                               : locale.toUpper(keyword).startsWith(locale.toUpper(AValue))) {
                // With 20 items, 8 visible lines and a match at 15, the top is 12, so the last
                // page stays full.
                FTopLine = std::min(i, MaxTopLine());
                break;
            }
        }
    }
    // Filtering may have removed the selected row: with 3 rows left, a selection of 7 becomes 2.
    // An empty list gives 0, so users of FSelectedLine still have to compare it with ShownCount().
    if (FSelectedLine >= ShownCount())
        FSelectedLine = std::max(0, ShownCount() - 1);
    UpdateScrollBar();
    update();
}

int TInkoryCompletionProposalPopupWindow::MaxTopLine() const
{
    // 20 rows with 8 visible give 12; a list that fits on one page gives 0. VisibleLines below 1
    // counts as 1.
    return std::max(0, ShownCount() - std::max(1, FCompletionProposal->VisibleLines));
}

void TInkoryCompletionProposalPopupWindow::SetTopLine(int AValue)
{
    // Callers may pass any value, such as the top line plus or minus a page, since it is brought
    // into range here.
    AValue = std::clamp(AValue, 0, MaxTopLine());
    if (AValue == FTopLine)
        return;
    FTopLine = AValue;
    UpdateScrollBar();
    update();
}

void TInkoryCompletionProposalPopupWindow::SetSelectedLine(int AValue)
{
    FSelectedLine = std::clamp(AValue, 0, std::max(0, ShownCount() - 1));
    // A move by 0 keeps the selection and only scrolls it into view.
    MoveSelection(0);
}

void TInkoryCompletionProposalPopupWindow::MoveSelection(int ADelta)
{
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    FSelectedLine = std::clamp(FSelectedLine + ADelta, 0, std::max(0, ShownCount() - 1));
    // Scrolls no further than needed: with 8 visible lines and top 0, moving from row 7 to 8 makes
    // the top 1.
    if (FSelectedLine >= FTopLine + visibleLines)
        SetTopLine(FSelectedLine - visibleLines + 1);
    else if (FSelectedLine < FTopLine)
        SetTopLine(FSelectedLine);
    update();
}

void TInkoryCompletionProposalPopupWindow::MouseWheel(TShiftState AShift, int AWheelDelta)
{
    // Ctrl scrolls by a page instead of a line. The selection stays where it is, even if it leaves
    // the view.
    const int step = AShift.Contains(ssCtrl) ? std::max(1, FCompletionProposal->VisibleLines) : 1;
    SetTopLine(FTopLine + (AWheelDelta < 0 ? step : -step));
}

QRect TInkoryCompletionProposalPopupWindow::ClientRect() const
{
    QRect result = rect().adjusted(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    if (FScrollBar->isVisible())
        result.setWidth(result.width() - FScrollBar->width());
    return result;
}

void TInkoryCompletionProposalPopupWindow::UpdateScrollBar()
{
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    // setRange and setValue could emit valueChanged, which would call SetTopLine again in the
    // middle of this update.
    const QSignalBlocker blocker(FScrollBar);
    // The range goes before the value, because the bar cuts a value to the range it has at that
    // moment.
    FScrollBar->setRange(0, MaxTopLine());
    FScrollBar->setPageStep(visibleLines);
    FScrollBar->setValue(FTopLine);
    const bool needed = visibleLines < ShownCount();
    FScrollBar->setVisible(needed);
    if (needed) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        FScrollBar->setGeometry(
            width() - FBorderWidth - extent, FBorderWidth, extent, std::max(0, height() - 2 * FBorderWidth));
    }
}

void TInkoryCompletionProposalPopupWindow::paintEvent(QPaintEvent*)
{
    TInkoryColors* colors = FOwner->Colors();
    FBorderColor = colors->CompletionProposalBorder();
    QPainter painter(this);
    painter.fillRect(rect(), TColorToQColor(colors->CompletionProposalBackground()));
    const QRect client = ClientRect();
    painter.setClipRect(client);
    const QFont font = FOwner->Fonts()->CompletionProposal()->Font();
    QFont underlined = font;
    underlined.setUnderline(true);
    const QFontMetricsF metrics(font);
    const QLocale locale;
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    // Goes one row past the visible count, to fill a partly visible row at the bottom; the clip
    // rectangle cuts off the excess.
    for (int r = 0; r <= visibleLines && FTopLine + r < ShownCount(); ++r) {
        const int row = FTopLine + r;
        const TInkoryCompletionProposalItem& item = FItems[std::size_t(FItemIndexArray[std::size_t(row)])];
        const QRect rowRect(client.x(), client.y() + r * FItemHeight, client.width(), FItemHeight);
        // In code insight mode no row is highlighted, matching the mouse and Validate, which
        // ignore rows in that mode.
        const bool selected = row == FSelectedLine && !FCodeInsight;
        if (selected)
            painter.fillRect(rowRect, TColorToQColor(colors->CompletionProposalSelectedBackground()));
        painter.setPen(TColorToQColor(
            selected ? colors->CompletionProposalSelectedText() : colors->CompletionProposalForeground()));
        // drawText with a point takes the baseline, not the top of the text, hence the ascent.
        const qreal baseline = rowRect.y() + metrics.ascent();
        qreal x = client.x() + FMargin;
        // The typed text is looked for anywhere in the keyword, not just at its start. Typing
        // "line" without case sensitivity finds 3 in "SetLine", so "Set" is drawn plain and "Line"
        // underlined.
        const qsizetype at = FCurrentString.isEmpty()
            ? -1
            : (FCaseSensitive ? item.Keyword : locale.toUpper(item.Keyword))
                  .indexOf(FCaseSensitive ? FCurrentString : locale.toUpper(FCurrentString));
        auto write = [&](const QString& AText, const QFont& AFont) {
            painter.setFont(AFont);
            painter.drawText(QPointF(x, baseline), AText);
            // Moves x, captured by reference, so that the next piece continues where this one
            // ended.
            x += QFontMetricsF(AFont).horizontalAdvance(AText);
        };
        if (at >= 0) {
            write(item.Keyword.left(at), font);
            write(item.Keyword.mid(at, FCurrentString.size()), underlined);
            write(item.Keyword.mid(at + FCurrentString.size()), font);
        } else
            write(item.Keyword, font);
        if (FShowDescription) {
            painter.setFont(font);
            painter.drawText(QPointF(client.x() + FMargin + FItemWidth, baseline), item.Description);
        }
    }
    // The border lies outside the client rectangle and would be clipped away.
    painter.setClipping(false);
    if (FBorderWidth > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(TColorToQColor(FBorderColor));
        // Subtracting the inner rectangle leaves a ring one pixel wide, which is filled by brush
        // alone, as a pen would draw beyond the parts.
        const QRegion frame = QRegion(rect()).subtracted(QRegion(rect().adjusted(1, 1, -1, -1)));
        for (const QRect& part : frame)
            painter.drawRect(part);
    }
}

void TInkoryCompletionProposalPopupWindow::mousePressEvent(QMouseEvent* AEvent)
{
    if (FCodeInsight)
        return;
    const int row = std::max(0, (int(AEvent->position().y()) - FBorderWidth) / FItemHeight + FTopLine);
    if (row < ShownCount()) {
        FSelectedLine = row;
        update();
    }
}

void TInkoryCompletionProposalPopupWindow::mouseDoubleClickEvent(QMouseEvent*)
{
    // The first press of the double click has already selected the row. The null character means
    // that no typed character ended the input.
    if (OnValidate)
        OnValidate(this, QChar());
    hide();
}

void TInkoryCompletionProposalPopupWindow::wheelEvent(QWheelEvent* AEvent)
{
    MouseWheel(ShiftStateFromQt(AEvent->modifiers()), AEvent->angleDelta().y());
    AEvent->accept();
}

// Keys

void TInkoryCompletionProposalPopupWindow::Backspace(TShiftState AShift, std::uint16_t ACommand)
{
    // Serves both the Backspace and the Left command. With a modifier nothing happens, yet
    // PopupKeyDown still clears the key.
    if (AShift.Contains(ssShift) || AShift.Contains(ssCtrl) || AShift.Contains(ssAlt))
        return;
    // With no typed text left, the caret is about to move before the start of the input, so the
    // command runs and the proposal ends.
    if (FCurrentString.isEmpty()) {
        FOwner->CommandProcessor(ACommand, QChar(), nullptr);
        FOwner->CancelCompletionProposal();
        return;
    }
    SetCurrentString(FCurrentString.chopped(1));
    FOwner->CommandProcessor(ACommand, QChar(), nullptr);
}

void TInkoryCompletionProposalPopupWindow::PopupKeyDown(QObject*, std::uint16_t& AKey, TShiftState AShift)
{
    if (!isVisible())
        return;
    const int visibleLines = std::max(1, FCompletionProposal->VisibleLines);
    switch (AKey) {
    case 8:
        Backspace(AShift, TKeyCommands::Backspace);
        break;
    case 9:
    case 13:
        if (OnValidate)
            OnValidate(this, QChar());
        hide();
        break;
    case 27:
        FOwner->CancelCompletionProposal();
        break;
    case 33:
        MoveSelection(-visibleLines);
        break;
    case 34:
        MoveSelection(visibleLines);
        break;
    case 35:
        // Asks for the last row as the top, which SetTopLine reduces to MaxTopLine(). Only the
        // view moves, not the selection.
        SetTopLine(ShownCount() - 1);
        break;
    case 36:
        SetTopLine(0);
        break;
    case 37:
        Backspace(AShift, TKeyCommands::Left);
        break;
    case 38:
        if (AShift.Contains(ssCtrl))
            SetSelectedLine(0);
        else
            MoveSelection(-1);
        break;
    case 39: {
        // Moving right takes the character at the caret into the typed text, and a word break ends
        // the proposal instead. A null character is treated as a space.
        const QChar c = FOwner->CharAtCursor();
        const QChar at = c.isNull() ? QChar(u' ') : c;
        if (FOwner->IsWordBreakChar(at))
            FOwner->CancelCompletionProposal();
        else
            SetCurrentString(FCurrentString + at);
        FOwner->CommandProcessor(TKeyCommands::Right, QChar(), nullptr);
        break;
    }
    case 40:
        if (AShift.Contains(ssCtrl))
            SetSelectedLine(ShownCount() - 1);
        else
            MoveSelection(1);
        break;
    default:
        return; // typing goes on to the control, and comes back as a typed character
    }
    // Marks the key as used up. Keys not handled above have already returned with their value
    // unchanged.
    AKey = 0;
    update();
}

void TInkoryCompletionProposalPopupWindow::PopupKeyPress(QObject*, QChar& AKey)
{
    if (!isVisible())
        return;
    if (AKey == u'\t' || AKey == u'\r') {
        hide();
        return;
    }
    if (AKey.unicode() < 32 || FCodeInsight)
        return;
    const bool autoInvoke = FCompletionProposal->Options.Contains(cpoAutoInvoke);
    // Unless the proposal was set to invoke itself, a space accepts the selected row. Passing it
    // as the end token makes Validate replace only the text before the caret.
    if (!autoInvoke && AKey == u' ' && OnValidate)
        OnValidate(this, AKey);
    SetCurrentString(FCurrentString + AKey);
    // Tested after SetCurrentString, which has just refilled the rows. An empty list cancels the
    // proposal only with cpoAutoInvoke, a close character in either case; OnKeyPress hears only of
    // characters that did neither.
    if ((autoInvoke && FItemIndexArray.empty()) || FCompletionProposal->CloseChars.contains(AKey))
        FOwner->CancelCompletionProposal();
    else if (OnKeyPress)
        OnKeyPress(this, AKey);
}

void TInkoryCompletionProposalPopupWindow::Validate(QObject*, QChar AEndToken)
{
    if (FCodeInsight || !FOwner)
        return;
    // The scope guard captures this local pointer instead of the window, so closing the blocks
    // doesn't depend on the window's members.
    TCustomInkory* owner = FOwner;
    FValueSet = false;
    // Stays null if the list has no such row; then no text is replaced, but the window still
    // closes.
    const TInkoryCompletionProposalItem* item = FSelectedLine >= 0 && FSelectedLine < ShownCount()
        ? &FItems[std::size_t(FItemIndexArray[std::size_t(FSelectedLine)])]
        : nullptr;
    owner->BeginUpdate();
    // Groups the edits into one undo block. The guard closes both blocks on every way out, in
    // reverse order.
    owner->BeginUndoBlock();
    auto closing = qScopeGuard([owner] {
        owner->EndUndoBlock();
        owner->EndUpdate();
    });
    // An existing selection is replaced as it is. Otherwise the word at the caret is selected
    // first, found backwards as in GetCurrentInput.
    if (!owner->SelectionAvailable()) {
        const TInkoryTextPosition caret = owner->TextPosition();
        const QString line = caret.Line < FLines->Count() ? FLines->Strings(caret.Line) : QString();
        int start = std::min(caret.Char - 1, int(line.size()));
        while (start > 0 && line.at(start - 1).unicode() > 32 && !owner->IsWordBreakChar(line.at(start - 1)))
            --start;
        const QChar atCaret = caret.Char - 1 < line.size() ? line.at(caret.Char - 1) : QChar(u' ');
        // With the caret after "pri" in "print", no end token means the whole word is replaced,
        // while an end token limits the replacement to "pri".
        const TInkoryTextPosition end
            = !AEndToken.isNull() || owner->IsWordBreakChar(atCaret) ? caret : owner->WordEnd();
        // start counts from 0 and Char from 1, hence the + 1.
        owner->SetTextPositionAndSelection(end, { start + 1, caret.Line }, end);
    }
    // An index outside the snippet list falls through to inserting the keyword.
    if (item && item->SnippetIndex >= 0
        && item->SnippetIndex < owner->CompletionProposal()->Snippets()->Items().Count()) {
        owner->ReplaceSelectionWithSnippet(owner->CompletionProposal()->Snippets()->Items().Items(item->SnippetIndex));
        FValueSet = true;
    } else if (item) {
        // If the text is already the keyword, nothing is edited and FValueSet stays false.
        if (item->Keyword != owner->SelectedText()) {
            owner->SetSelectedText(item->Keyword);
            FValueSet = true;
        }
        // Collapses the selection to its end, so that the next typed character follows the keyword
        // instead of replacing it.
        const TInkoryTextPosition end = owner->SelectionEndPosition();
        owner->SetTextPositionAndSelection(end, end, end);
    }
    if (owner->isVisible())
        owner->setFocus();
    owner->EnsureCursorPositionVisible();
    hide();
}
