#pragma once

#include "app/viewers/pdf/PdfFormField.h"

#include <QFont>
#include <QHash>
#include <QPointF>

#include <functional>
#include <vector>

class QPainter;
class TPdfEngineDocument;

// Where the text of a text field goes: lines, caret places and selection in page points,
// measured with a font of the field's size. Fonts are measured at KScale times the size
// so that fractional point sizes keep their widths.
class TFormTextLayout {
public:
    static constexpr int KScale = 64;

    // A one-line text longer than its field scrolls so that the caret (ACaret) shows.
    TFormTextLayout(const TPdfFormField& AField, const QString& AText, int ACaret = 0);
    int IndexAt(const QPointF& APoint) const; // nearest caret place, 0..length
    QPointF CaretPoint(int AIndex) const; // top of the caret
    double LineHeight() const { return FLineHeight; }
    QList<QRectF> SelectionRects(int AStart, int AStop) const;
    // Draws the field's box, selection, text and caret; the painter maps page points.
    void Paint(QPainter& APainter, int ACaret, int AAnchor, bool ACaretVisible) const;

private:
    struct TLine {
        int Start = 0; // index of the line's first character in the text
        QString Text;
        double Left = 0; // page points
        double Top = 0;
    };
    double Advance(const QString& AText) const; // points
    int LineOf(int AIndex) const;

    QRectF FArea;
    QFont FFont;
    double FFontSize = 12;
    double FLineHeight = 14;
    bool FPassword = false;
    std::vector<TLine> FLines;
};

// The form-fill layer of the PDF viewer: which field has the focus, the text typed into
// it with its caret and selection, and the changes of check boxes, radio buttons and
// choice fields, all written to the viewer's document at once. Works in page points; the
// viewer converts its mouse points, offers its events here first and draws the focused
// text field with TFormTextLayout. Read-only fields never change.
class TLeafviewFormFill {
public:
    explicit TLeafviewFormFill(TPdfEngineDocument& ADocument);

    void Reset(); // a new document: no focus, no fields known
    const std::vector<TPdfFormField>& Fields(int APage);
    const TPdfFormField* FieldAt(int APage, const QPointF& APoint);
    bool FormFieldFocused() const { return FFocusPage >= 0; }
    int FocusedPage() const { return FFocusPage; }
    const TPdfFormField* FocusedField();
    bool FocusField(int APage, int AId); // false when the page has no such field

    // Mouse events in page points of APage; true when the layer took the event.
    bool FormEventLButtonDown(int APage, const QPointF& APoint, Qt::KeyboardModifiers AModifiers);
    bool FormEventLButtonDoubleClick(int APage, const QPointF& APoint);
    bool FormEventMouseMove(int APage, const QPointF& APoint, bool AButtonDown, Qt::CursorShape& ACursor);
    bool FormEventLButtonUp(int APage, const QPointF& APoint);
    bool FormEventFocus(int APage, const QPointF& APoint);
    bool FormEventRButtonDown(int APage, const QPointF& APoint);
    bool FormEventRButtonUp(int APage, const QPointF& APoint);
    // A key with its typed text; true when the focused field took it (the clipboard keys
    // are taken and left to the viewer, which owns the clipboard).
    bool FormEventKeyDown(int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText);
    void FormEventKillFocus();

    // The focused field's text, caret and anchor (0-based character places).
    const QString& FormText() const { return FText; }
    int FormCaret() const { return FCaret; }
    int FormAnchor() const { return FAnchor; }
    bool FocusedFieldTakesText();
    QString SelectedFormText() const;
    void SelectAllFormText();
    void SetFormSelection(int AAnchor, int ACaret);
    // Replaces the selection (typing, cut, paste); false for a field that takes no text
    // or is read-only. The text is cut to the field's maximum length.
    bool ReplaceFormSelection(const QString& AText);
    // Page rectangles of the selection inside the focused field.
    QList<QRectF> FormSelectedRects();
    // Picks choices of a combo or list box, as a click or the popup does.
    bool SetChoices(int APage, int AId, const QList<int>& AChoices);

    // The viewer repaints this page rectangle.
    std::function<void(int APage, const QRectF& ARect)> OnInvalidate;
    std::function<void(bool AFocused)> OnFieldFocus;
    // The document's form changed; ARendered is false while text is still being typed
    // into the focused field (it is drawn by the viewer until the focus leaves).
    std::function<void(bool ARendered)> OnChanged;
    // Asks the user for the choices of a combo or list box; false when cancelled.
    std::function<bool(int APage, const TPdfFormField& AField, QList<int>& AChoices)> OnChooseItems;

private:
    void DropFocus(); // no field focused, nothing typed or selected
    void Focus(int APage, const TPdfFormField& AField);
    void Invalidate(int APage, const QRectF& ARect);
    void Changed(bool ARendered);
    void Toggle(int APage, const TPdfFormField& AField);
    bool ChooseFromPopup(int APage, const TPdfFormField& AField);
    bool ListRowClicked(
        int APage, const TPdfFormField& AField, const QPointF& APoint, Qt::KeyboardModifiers AModifiers);
    bool StepChoice(int ADelta);
    bool FocusNext(bool AForward);
    bool EditKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText);
    void MoveCaret(int AIndex, bool AExtend);
    int WordStart(int AIndex) const;
    int WordEnd(int AIndex) const;
    void WriteText();

    TPdfEngineDocument& FDocument;
    QHash<int, std::vector<TPdfFormField>> FFields; // by page, read on first use
    int FFocusPage = -1;
    int FFocusId = -1;
    QString FText;
    int FCaret = 0;
    int FAnchor = 0;
    bool FTextChanged = false; // typed since the field took the focus
    bool FSelecting = false; // a drag inside the focused text field
    bool FPassword = false; // the focused field hides its text
};
