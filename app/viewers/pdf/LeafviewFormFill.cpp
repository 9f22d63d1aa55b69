/*
 * Keeps the focus, live text and caret of the PDF form field being edited, and turns mouse and key
 * events into changes of the document. Events find their field through a per-page cache; a change
 * goes to FDocument first, then the stale cache entries are dropped and the viewer is told through
 * callbacks. The focus is held as page and id, not as a pointer, so it survives a re-read of the
 * page. TFormTextLayout is rebuilt from field, text and caret whenever a point must become a
 * character place or text is drawn.
 */
#include "app/viewers/pdf/LeafviewFormFill.h"

#include "app/viewers/pdf/PdfEngine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double KPadding = 2; // points between a field's edge and its text
constexpr double KListRowFactor = 1.1; // a list box row is this many times its font size

// A size of zero or less means the field sizes its text itself. A one-line field 18 points high
// gives (18 - 2) * 0.7 = 11.2; one 30 points high would give 19.6 and is held at 12.
double FieldFontSize(const TPdfFormField& AField)
{
    if (AField.FontSize > 0)
        return AField.FontSize;
    // Sized to fit: the field's height for one line, a common size for several.
    if (AField.Multiline)
        return 12;
    return std::clamp((AField.Area.height() - KPadding) * 0.7, 4.0, 12.0);
}

} // namespace

// Layout of a field's text -------------------------------------------------------------

TFormTextLayout::TFormTextLayout(const TPdfFormField& AField, const QString& AText, int ACaret)
    : FArea(AField.Area)
    , FFontSize(FieldFontSize(AField))
    , FPassword(AField.Password)
{
    FFont = QFont(QStringLiteral("Helvetica"));
    FFont.setStyleHint(QFont::SansSerif);
    // The font is made KScale times too large and each measure is divided by KScale again, so 11.2
    // points becomes 717 pixels instead of being rounded to 11. The lower bound of 1 keeps the
    // pixel size valid for Qt.
    FFont.setPixelSize(std::max(1, int(std::lround(FFontSize * KScale))));
    FLineHeight = QFontMetricsF(FFont).height() / KScale;
    // One asterisk per character keeps the masked text as long as the real one, so caret and
    // selection indexes fit both.
    const QString shown = FPassword ? QString(AText.size(), QLatin1Char('*')) : AText;
    const QStringList lines = AField.Multiline ? shown.split(QLatin1Char('\n')) : QStringList { shown };
    const double available = FArea.width() - 2 * KPadding;
    int start = 0;
    for (int i = 0; i < lines.size(); ++i) {
        TLine line;
        line.Start = start;
        line.Text = lines[i];
        const double width = Advance(line.Text);
        if (AField.Multiline)
            line.Top = FArea.top() + KPadding + i * FLineHeight;
        else
            line.Top = FArea.top() + (FArea.height() - FLineHeight) / 2;
        // Scrolls only as far as the caret needs. With a field 100 points wide, 96 are available;
        // a caret 150 points into the text shifts the line left by 55, which puts the caret at 97,
        // one point inside the right padding. A caret within the first 95 points leaves the line
        // unshifted.
        if (width > available && !AField.Multiline) {
            const double caret = Advance(line.Text.left(std::clamp(ACaret, 0, int(line.Text.size()))));
            line.Left = FArea.left() + KPadding - std::max(0.0, caret - available + 1);
        } else if (width > available || !(AField.Alignment & (Qt::AlignHCenter | Qt::AlignRight))) {
            // Text that is too wide for a multiline field starts at the left whatever its
            // alignment, so its beginning stays in view.
            line.Left = FArea.left() + KPadding;
        } else if (AField.Alignment & Qt::AlignHCenter) {
            line.Left = FArea.left() + (FArea.width() - width) / 2;
        } else {
            line.Left = FArea.right() - KPadding - width;
        }
        FLines.push_back(line);
        // The extra 1 counts the line break that split() removed; without it the indexes of later
        // lines would drift from those of the text. "ab\ncd" gives the starts 0 and 3.
        start += int(lines[i].size()) + 1;
    }
}

double TFormTextLayout::Advance(const QString& AText) const
{
    return QFontMetricsF(FFont).horizontalAdvance(AText) / KScale;
}

int TFormTextLayout::LineOf(int AIndex) const
{
    for (int i = int(FLines.size()) - 1; i > 0; --i)
        if (AIndex >= FLines[i].Start)
            return i;
    return 0;
}

// Picks the row by height, then compares the distance to every caret place in that row; on a tie
// the earlier place wins. Points above or below the text are clamped to the first or last row, so
// a drag that leaves the field still gives a valid index. FLines has at least one entry, as
// splitting an empty text yields one empty line.
int TFormTextLayout::IndexAt(const QPointF& APoint) const
{
    const double top = FLines.front().Top;
    const int row = std::clamp(int(std::floor((APoint.y() - top) / FLineHeight)), 0, int(FLines.size()) - 1);
    const TLine& line = FLines[row];
    int best = 0;
    double bestDistance = std::abs(line.Left - APoint.x());
    for (int j = 1; j <= line.Text.size(); ++j) {
        const double distance = std::abs(line.Left + Advance(line.Text.left(j)) - APoint.x());
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return line.Start + best;
}

QPointF TFormTextLayout::CaretPoint(int AIndex) const
{
    const TLine& line = FLines[LineOf(AIndex)];
    const int column = std::clamp(AIndex - line.Start, 0, int(line.Text.size()));
    return { line.Left + Advance(line.Text.left(column)), line.Top };
}

// Treats the range as half open, from AStart up to but without AStop, and gives at most one
// rectangle per line. In "ab\ncd" the range 1 to 4 covers "b" on the first line and "c" on the
// second.
QList<QRectF> TFormTextLayout::SelectionRects(int AStart, int AStop) const
{
    QList<QRectF> rects;
    if (AStart >= AStop)
        return rects;
    for (const TLine& line : FLines) {
        const int from = std::max(AStart, line.Start);
        // The line break lies just past this end. When from equals to, the line is kept only if
        // the selection runs on over its break, so a selected empty line still shows, while a line
        // on which the selection merely ends does not.
        const int to = std::min(AStop, line.Start + int(line.Text.size()));
        if (from > to || (from == to && AStop <= line.Start + line.Text.size()))
            continue;
        const double left = line.Left + Advance(line.Text.left(from - line.Start));
        double right = line.Left + Advance(line.Text.left(to - line.Start));
        if (right - left < 1)
            right = left + 1; // a selected line break shows as a sliver
        // Scrolled or overlong text can reach outside the field, so the rectangle is cut to it.
        rects.append(QRectF(left, line.Top, right - left, FLineHeight).intersected(FArea));
    }
    return rects;
}

void TFormTextLayout::Paint(QPainter& APainter, int ACaret, int AAnchor, bool ACaretVisible) const
{
    Q_UNUSED(AAnchor);
    APainter.save();
    APainter.setClipRect(FArea);
    // Covers the field's value as last rendered into the page, which would otherwise show through
    // the live text.
    APainter.fillRect(FArea, Qt::white);
    QPen frame(QColor(0, 120, 215));
    frame.setCosmetic(true);
    APainter.setPen(frame);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(FArea);
    APainter.setPen(Qt::black);
    APainter.setFont(FFont);
    // drawText() takes the baseline while line.Top is the top of the line, so the ascent is added.
    const double ascent = QFontMetricsF(FFont).ascent() / KScale;
    APainter.save();
    // The font is KScale times too large, so the painter is shrunk by the same factor and the
    // positions are multiplied by it. The inner restore() must come before the caret is drawn,
    // because the caret is given in plain page points.
    APainter.scale(1.0 / KScale, 1.0 / KScale);
    for (const TLine& line : FLines)
        APainter.drawText(QPointF(line.Left * KScale, (line.Top + ascent) * KScale), line.Text);
    APainter.restore();
    if (ACaretVisible) {
        const QPointF caret = CaretPoint(ACaret);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        APainter.setPen(pen);
        APainter.drawLine(caret, caret + QPointF(0, FLineHeight));
    }
    APainter.restore();
}

// The form-fill layer ------------------------------------------------------------------

TLeafviewFormFill::TLeafviewFormFill(TPdfEngineDocument& ADocument)
    : FDocument(ADocument)
{
}

void TLeafviewFormFill::Reset()
{
    FFields.clear();
    DropFocus();
}

// Clears the state without any callback. FormEventKillFocus() is the way that also tells the
// viewer, and it must read what it needs before calling this.
void TLeafviewFormFill::DropFocus()
{
    FFocusPage = -1;
    FFocusId = -1;
    FText.clear();
    FCaret = FAnchor = 0;
    FTextChanged = false;
    FSelecting = false;
}

// Reads a page's fields from the document once and hands out a reference into the cache. Pointers
// and references got from here, also through FieldAt() and FocusedField(), must not be used after
// a change removes the page's entry; callers that go on to change something copy the field first.
const std::vector<TPdfFormField>& TLeafviewFormFill::Fields(int APage)
{
    auto found = FFields.find(APage);
    if (found == FFields.end())
        found = FFields.insert(APage, FDocument.FormFields(APage));
    return found.value();
}

const TPdfFormField* TLeafviewFormFill::FieldAt(int APage, const QPointF& APoint)
{
    const auto& fields = Fields(APage);
    // The last field drawn is the one on top.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->Area.contains(APoint))
            return &*it;
    return nullptr;
}

// Looks the field up by id on every call, so the answer is current after a re-read. It is null
// when nothing has the focus, and also when the page no longer has a field with that id.
const TPdfFormField* TLeafviewFormFill::FocusedField()
{
    if (FFocusPage < 0)
        return nullptr;
    for (const auto& field : Fields(FFocusPage))
        if (field.Id == FFocusId)
            return &field;
    return nullptr;
}

bool TLeafviewFormFill::FocusedFieldTakesText()
{
    const TPdfFormField* field = FocusedField();
    return field && field->TakesText() && !field->ReadOnly;
}

bool TLeafviewFormFill::FocusField(int APage, int AId)
{
    for (const auto& field : Fields(APage)) {
        if (field.Id == AId && !field.ReadOnly) {
            const TPdfFormField copy = field;
            Focus(APage, copy);
            return true;
        }
    }
    return false;
}

void TLeafviewFormFill::Invalidate(int APage, const QRectF& ARect)
{
    if (OnInvalidate)
        OnInvalidate(APage, ARect);
}

void TLeafviewFormFill::Changed(bool ARendered)
{
    if (OnChanged)
        OnChanged(ARendered);
}

// Focusing the field that already has the focus does nothing, so a second click keeps its text and
// caret. Otherwise the old field is left first, while its state is still intact, and the caret
// goes to the end of the new text.
void TLeafviewFormFill::Focus(int APage, const TPdfFormField& AField)
{
    if (FFocusPage == APage && FFocusId == AField.Id)
        return;
    FormEventKillFocus();
    FFocusPage = APage;
    FFocusId = AField.Id;
    FText = AField.TakesText() ? AField.Text : QString();
    FPassword = AField.Password;
    FCaret = FAnchor = int(FText.size());
    FTextChanged = false;
    if (OnFieldFocus)
        OnFieldFocus(true);
    Invalidate(APage, AField.Area);
}

// Notes the area, page and typed flag before DropFocus() wipes them, and calls back only
// afterwards, so a callback that asks the layer finds no focus. The text itself needs no writing
// here, since WriteText() stored it at each edit.
void TLeafviewFormFill::FormEventKillFocus()
{
    if (FFocusPage < 0)
        return;
    const TPdfFormField* field = FocusedField();
    const QRectF area = field ? field->Area : QRectF();
    const int page = FFocusPage;
    const bool typed = FTextChanged;
    DropFocus();
    if (OnFieldFocus)
        OnFieldFocus(false);
    Invalidate(page, area);
    // What was typed is drawn by the library from now on.
    if (typed)
        Changed(true);
}

// Mouse ---------------------------------------------------------------------------------

bool TLeafviewFormFill::FormEventLButtonDown(int APage, const QPointF& APoint, Qt::KeyboardModifiers AModifiers)
{
    const TPdfFormField* hit = FieldAt(APage, APoint);
    if (!hit || hit->ReadOnly || hit->Kind == fkSignature) {
        // A click elsewhere ends the editing; a read-only field is page content.
        FormEventKillFocus();
        return false;
    }
    // A copy, because Toggle() and SetChoices() drop the cached fields that hit points into.
    const TPdfFormField field = *hit;
    Focus(APage, field);
    switch (field.Kind) {
    case fkCheckBox:
    case fkRadio:
        Toggle(APage, field);
        break;
    case fkListBox:
        ListRowClicked(APage, field, APoint, AModifiers);
        break;
    // The button is taken to be a square as wide as the field is high. In a box from x = 100 to
    // 200 that is 20 high, a click at 180 or beyond opens the list, and one further left places
    // the caret if the box is editable.
    case fkComboBox:
        // The button at the right end opens the list; the rest of an editable box is text.
        if (!field.Editable || APoint.x() >= field.Area.right() - field.Area.height()) {
            ChooseFromPopup(APage, field);
            break;
        }
        [[fallthrough]];
    case fkText: {
        // Laid out with the caret as it was before the click, since the scroll of a long one-line
        // text depends on it; for a field already being edited this matches what is on screen.
        const TFormTextLayout layout(field, FText, FCaret);
        MoveCaret(layout.IndexAt(APoint), AModifiers & Qt::ShiftModifier);
        FSelecting = true;
        break;
    }
    default:
        break;
    }
    return true;
}

bool TLeafviewFormFill::FormEventLButtonDoubleClick(int APage, const QPointF& APoint)
{
    const TPdfFormField* hit = FieldAt(APage, APoint);
    if (!hit)
        return false;
    // Selects only when the field already has the focus, which the first press of the double click
    // normally gave it. In "one two" a place inside the second word, such as 5, selects 4 to 7.
    // Any field under the point takes the event, even if nothing is selected.
    if (FFocusPage == APage && FFocusId == hit->Id && FocusedFieldTakesText()) {
        const int index = TFormTextLayout(*hit, FText, FCaret).IndexAt(APoint);
        SetFormSelection(WordStart(index), WordEnd(index));
        FSelecting = false;
    }
    return true;
}

bool TLeafviewFormFill::FormEventMouseMove(int APage, const QPointF& APoint, bool AButtonDown, Qt::CursorShape& ACursor)
{
    // A drag keeps to the focused field wherever the pointer goes. Each move lays the text out
    // again with the latest caret, so dragging past the edge of a long one-line text scrolls it
    // step by step.
    if (FSelecting && AButtonDown && APage == FFocusPage) {
        if (const TPdfFormField* field = FocusedField()) {
            MoveCaret(TFormTextLayout(*field, FText, FCaret).IndexAt(APoint), true);
            ACursor = Qt::IBeamCursor;
            return true;
        }
    }
    const TPdfFormField* hit = FieldAt(APage, APoint);
    if (!hit)
        return false;
    if (hit->Kind == fkText
        || (hit->Kind == fkComboBox && hit->Editable && APoint.x() < hit->Area.right() - hit->Area.height()))
        ACursor = Qt::IBeamCursor;
    else if (hit->Kind == fkComboBox || hit->Kind == fkSignature)
        ACursor = Qt::PointingHandCursor;
    else
        ACursor = Qt::ArrowCursor;
    return true;
}

bool TLeafviewFormFill::FormEventLButtonUp(int APage, const QPointF& APoint)
{
    // Ends the drag even when the button is released outside the field, and takes the event so
    // that it goes no further.
    if (FSelecting) {
        FSelecting = false;
        return true;
    }
    const TPdfFormField* hit = FieldAt(APage, APoint);
    return hit && !hit->ReadOnly && hit->Kind != fkSignature;
}

// Gives the focus without acting on the field: no box is toggled, no list opens and the caret is
// not placed at the point.
bool TLeafviewFormFill::FormEventFocus(int APage, const QPointF& APoint)
{
    const TPdfFormField* hit = FieldAt(APage, APoint);
    if (!hit || hit->ReadOnly || hit->Kind == fkSignature)
        return false;
    const TPdfFormField field = *hit;
    Focus(APage, field);
    return true;
}

bool TLeafviewFormFill::FormEventRButtonDown(int APage, const QPointF& APoint)
{
    const TPdfFormField* hit = FieldAt(APage, APoint);
    return hit && !hit->ReadOnly && hit->Kind != fkSignature;
}

bool TLeafviewFormFill::FormEventRButtonUp(int APage, const QPointF& APoint)
{
    return FormEventRButtonDown(APage, APoint);
}

// Buttons and choices -------------------------------------------------------------------

void TLeafviewFormFill::Toggle(int APage, const TPdfFormField& AField)
{
    // A radio button is turned off only by choosing another of its group.
    const bool value = AField.Kind == fkRadio ? true : !AField.Checked;
    if (AField.Kind == fkRadio && AField.Checked)
        return;
    // Everything after this runs only if the document accepted the value. AField must be a copy,
    // as the cache is cleared next.
    if (!FDocument.SetFormChecked(APage, AField.Id, value))
        return;
    // Its group may lie anywhere on the page.
    FFields.clear();
    // The empty rectangle asks the viewer to repaint the whole page, because other buttons of the
    // group may have changed too.
    Invalidate(APage, QRectF());
    Changed(true);
}

// Writes first, then drops the page's cached fields so that the lookups below read the new state.
// If the field has the focus, its live text is replaced by the newly read one; otherwise an
// editable combo box would go on showing its old text.
bool TLeafviewFormFill::SetChoices(int APage, int AId, const QList<int>& AChoices)
{
    if (!FDocument.SetFormChoices(APage, AId, AChoices))
        return false;
    FFields.remove(APage);
    if (APage == FFocusPage && AId == FFocusId) {
        if (const TPdfFormField* field = FocusedField()) {
            FText = field->Text;
            FCaret = FAnchor = int(FText.size());
        }
    }
    for (const auto& field : Fields(APage))
        if (field.Id == AId)
            Invalidate(APage, field.Area);
    Changed(true);
    return true;
}

bool TLeafviewFormFill::ChooseFromPopup(int APage, const TPdfFormField& AField)
{
    // Starts from the current choices, which the callback edits in place. Without a callback, or
    // when it returns false, the document is left alone.
    QList<int> choices = AField.Current;
    if (!OnChooseItems || !OnChooseItems(APage, AField, choices))
        return false;
    return SetChoices(APage, AField.Id, choices);
}

bool TLeafviewFormFill::ListRowClicked(
    int APage, const TPdfFormField& AField, const QPointF& APoint, Qt::KeyboardModifiers AModifiers)
{
    // The library draws the rows from the top, each KListRowFactor times the font size.
    const double rowHeight = KListRowFactor * (AField.FontSize > 0 ? AField.FontSize : 12);
    // At 12 points a row is 13.2 high, so a click 30 points below the top falls in row 2, counted
    // from 0. Clicks below the last row change nothing.
    const int row = int(std::floor((APoint.y() - AField.Area.top()) / rowHeight));
    if (row < 0 || row >= AField.Choices.size())
        return false;
    QList<int> choices { row };
    if (AField.MultiSelect && (AModifiers & Qt::ControlModifier)) {
        // Ctrl adds or removes the clicked row and keeps the others; without it the row replaces
        // the whole choice. Sorting keeps the indexes ascending whatever the order of the clicks.
        choices = AField.Current;
        if (choices.contains(row))
            choices.removeAll(row);
        else
            choices.append(row);
        std::sort(choices.begin(), choices.end());
    }
    return SetChoices(APage, AField.Id, choices);
}

bool TLeafviewFormFill::StepChoice(int ADelta)
{
    const TPdfFormField* field = FocusedField();
    if (!field || field->Choices.isEmpty())
        return false;
    // With nothing chosen the step starts at -1, so Down gives 0 and Up, clamped from -2, gives 0
    // as well. At either end of the list the key is taken but nothing is written.
    const int current = field->Current.isEmpty() ? -1 : field->Current.first();
    const int next = std::clamp(current + ADelta, 0, int(field->Choices.size()) - 1);
    if (next == current)
        return true;
    const int id = field->Id;
    return SetChoices(FFocusPage, id, { next });
}

// Moves among the fields of the focused page in the order Fields() gives them, passing over
// read-only fields, signatures and push buttons. The candidates are copied, so they stay valid
// while Focus() calls back.
bool TLeafviewFormFill::FocusNext(bool AForward)
{
    if (FFocusPage < 0)
        return false;
    const int page = FFocusPage;
    std::vector<TPdfFormField> editable;
    for (const auto& field : Fields(page))
        if (!field.ReadOnly && field.Kind != fkSignature && field.Kind != fkPushButton)
            editable.push_back(field);
    if (editable.empty())
        return false;
    int at = -1;
    for (int i = 0; i < int(editable.size()); ++i)
        if (editable[i].Id == FFocusId)
            at = i;
    const int count = int(editable.size());
    // Adding count keeps the value from going negative: with 5 fields, stepping back from 0 gives
    // (0 - 1 + 5) % 5 = 4. A focused field that is not in the list leads to the first one.
    const int next = at < 0 ? 0 : (at + (AForward ? 1 : -1) + count) % count;
    Focus(page, editable[next]);
    SelectAllFormText();
    return true;
}

// Keys and text -------------------------------------------------------------------------

bool TLeafviewFormFill::FormEventKeyDown(int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText)
{
    const TPdfFormField* focused = FocusedField();
    if (!focused) {
        // The focus may name a field that the page no longer has; dropping it here lets the viewer
        // know as well.
        FormEventKillFocus();
        return false;
    }
    const TPdfFormField field = *focused;
    const auto modifiers = AModifiers & ~Qt::KeypadModifier;
    if (AKey == Qt::Key_Tab || AKey == Qt::Key_Backtab)
        return FocusNext(AKey == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    if (AKey == Qt::Key_Escape) {
        FormEventKillFocus();
        return true;
    }
    // Fields that take text handle their own keys, except that an editable combo box leaves F4 and
    // Alt combinations to the switch below, where they can open its list.
    if (field.TakesText() && !(field.Kind == fkComboBox && (AKey == Qt::Key_F4 || (modifiers & Qt::AltModifier))))
        return EditKey(AKey, modifiers, AText);
    switch (field.Kind) {
    case fkCheckBox:
    case fkRadio:
        if (AKey != Qt::Key_Space)
            return false;
        Toggle(FFocusPage, field);
        return true;
    case fkComboBox:
    case fkListBox:
        if (AKey == Qt::Key_Up || AKey == Qt::Key_Down) {
            if (modifiers & Qt::AltModifier) {
                ChooseFromPopup(FFocusPage, field);
                return true;
            }
            return StepChoice(AKey == Qt::Key_Up ? -1 : 1);
        }
        if (AKey == Qt::Key_Space || AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_F4) {
            ChooseFromPopup(FFocusPage, field);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Takes the keys of a text field. True means the key is used up, even where it had no effect, such
// as Up in a one-line field; false leaves it to the caller.
bool TLeafviewFormFill::EditKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText)
{
    const bool ctrl = AModifiers & Qt::ControlModifier;
    const bool shift = AModifiers & Qt::ShiftModifier;
    const TPdfFormField* field = FocusedField();
    if (!field)
        return false;
    // Copied because an edit removes the page from the cache through WriteText().
    const TPdfFormField copy = *field;
    // The clipboard keys are the viewer's to apply.
    if ((ctrl && (AKey == Qt::Key_C || AKey == Qt::Key_Insert || AKey == Qt::Key_X || AKey == Qt::Key_V))
        || (shift && !ctrl && (AKey == Qt::Key_Delete || AKey == Qt::Key_Insert)))
        return true;
    if (ctrl && AKey == Qt::Key_A) {
        SelectAllFormText();
        return true;
    }
    const TFormTextLayout layout(copy, FText, FCaret);
    switch (AKey) {
    case Qt::Key_Left:
        MoveCaret(ctrl ? WordStart(FCaret - 1) : FCaret - 1, shift);
        return true;
    case Qt::Key_Right:
        MoveCaret(ctrl ? WordEnd(FCaret + 1) : FCaret + 1, shift);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = AKey == Qt::Key_Home;
        if (ctrl || !copy.Multiline) {
            MoveCaret(home ? 0 : int(FText.size()), shift);
        } else {
            const int lineStart = int(FText.lastIndexOf(QLatin1Char('\n'), std::max(0, FCaret - 1)) + 1);
            const int found = int(FText.indexOf(QLatin1Char('\n'), FCaret));
            // End stops before the next line break, or at the end of the text on the last line.
            const int lineEnd = found < 0 ? int(FText.size()) : found;
            const int start = FCaret > 0 && FText[FCaret - 1] == QLatin1Char('\n') ? FCaret : lineStart;
            MoveCaret(home ? start : lineEnd, shift);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!copy.Multiline)
            return true;
        const QPointF caret = layout.CaretPoint(FCaret);
        // The caret point is the top of its line, so half a line up is the middle of the line
        // above and one and a half down the middle of the line below. Aiming at middles keeps
        // rounding from picking the wrong row. On the first or last line IndexAt() clamps to the
        // same row.
        const double dy = AKey == Qt::Key_Up ? -layout.LineHeight() / 2 : layout.LineHeight() * 1.5;
        MoveCaret(layout.IndexAt(caret + QPointF(0, dy)), shift);
        return true;
    }
    case Qt::Key_Backspace:
        // With no selection the anchor is moved to make one, so that deleting has a single path
        // through ReplaceFormSelection(). At the start of the text the selection stays empty and
        // nothing is written.
        if (FCaret == FAnchor && FCaret > 0)
            FAnchor = ctrl ? WordStart(FCaret - 1) : FCaret - 1;
        ReplaceFormSelection(QString());
        return true;
    case Qt::Key_Delete:
        if (FCaret == FAnchor && FCaret < FText.size())
            FAnchor = ctrl ? WordEnd(FCaret + 1) : FCaret + 1;
        ReplaceFormSelection(QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (copy.Multiline)
            ReplaceFormSelection(QStringLiteral("\n"));
        else
            FormEventKillFocus();
        return true;
    default:
        break;
    }
    // Keys without printable text, such as function keys, are handed back so the viewer can use
    // them.
    if (AText.isEmpty() || ctrl || (AModifiers & Qt::AltModifier) || !AText.front().isPrint())
        return false;
    ReplaceFormSelection(AText);
    return true;
}

// Clamps the index, so callers may pass one place too far at either end. With AExtend the anchor
// stays and the selection grows or shrinks; without it the selection collapses.
void TLeafviewFormFill::MoveCaret(int AIndex, bool AExtend)
{
    FCaret = std::clamp(AIndex, 0, int(FText.size()));
    if (!AExtend)
        FAnchor = FCaret;
    if (const TPdfFormField* field = FocusedField())
        Invalidate(FFocusPage, field->Area);
}

// Skips spaces to the left first, then the word before them: in "one two" 6 gives 4, and 4 gives
// 0.
int TLeafviewFormFill::WordStart(int AIndex) const
{
    int i = std::clamp(AIndex, 0, int(FText.size()));
    while (i > 0 && FText[i - 1].isSpace())
        --i;
    while (i > 0 && !FText[i - 1].isSpace())
        --i;
    return i;
}

// The mirror of WordStart(): spaces first, then the word, so in "one two" 3 gives 7.
int TLeafviewFormFill::WordEnd(int AIndex) const
{
    int i = std::clamp(AIndex, 0, int(FText.size()));
    while (i < FText.size() && FText[i].isSpace())
        ++i;
    while (i < FText.size() && !FText[i].isSpace())
        ++i;
    return i;
}

QString TLeafviewFormFill::SelectedFormText() const
{
    // A password never leaves its field.
    if (FPassword)
        return {};
    const int start = std::min(FCaret, FAnchor);
    return FText.mid(start, std::abs(FCaret - FAnchor));
}

void TLeafviewFormFill::SelectAllFormText()
{
    SetFormSelection(0, int(FText.size()));
}

void TLeafviewFormFill::SetFormSelection(int AAnchor, int ACaret)
{
    // The anchor is set before MoveCaret(), which keeps it because it extends, and also repaints
    // the field.
    FAnchor = std::clamp(AAnchor, 0, int(FText.size()));
    MoveCaret(ACaret, true);
}

// The common path for typing, deleting, cutting and pasting. It adapts line breaks, cuts the text
// to the room left, updates FText and caret, then writes to the document.
bool TLeafviewFormFill::ReplaceFormSelection(const QString& AText)
{
    const TPdfFormField* field = FocusedField();
    if (!field || !field->TakesText() || field->ReadOnly)
        return false;
    QString text = AText;
    if (!field->Multiline) {
        // The pair is replaced before the single characters, so a Windows line break becomes one
        // space and not two.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    const int start = std::min(FCaret, FAnchor);
    const int stop = std::max(FCaret, FAnchor);
    if (field->MaximumLength >= 0) {
        // The selected characters count as free. With a maximum of 10, a text of 8 and 3 selected,
        // room is 10 - (8 - 3) = 5. A text already over its limit gives 0 instead of a negative
        // count, which left() would read as the whole string.
        const int room = std::max(0, field->MaximumLength - int(FText.size() - (stop - start)));
        text = text.left(room);
    }
    if (text.isEmpty() && start == stop)
        return true;
    FText = FText.left(start) + text + FText.mid(stop);
    FCaret = FAnchor = start + int(text.size());
    WriteText();
    return true;
}

void TLeafviewFormFill::WriteText()
{
    const TPdfFormField* field = FocusedField();
    if (!field)
        return;
    // Taken before the cache entry that field points into is removed.
    const QRectF area = field->Area;
    const int page = FFocusPage;
    if (!FDocument.SetFormText(page, FFocusId, FText))
        return;
    FFields.remove(page);
    // Makes FormEventKillFocus() report the change as rendered later; until then Changed(false)
    // only marks the document as changed.
    FTextChanged = true;
    Invalidate(page, area);
    Changed(false);
}

QList<QRectF> TLeafviewFormFill::FormSelectedRects()
{
    const TPdfFormField* field = FocusedField();
    if (!field || !field->TakesText() || FCaret == FAnchor)
        return {};
    // Uses the same text and caret as the painting does, so the rectangles follow the scroll of a
    // long one-line text.
    return TFormTextLayout(*field, FText, FCaret).SelectionRects(std::min(FCaret, FAnchor), std::max(FCaret, FAnchor));
}
