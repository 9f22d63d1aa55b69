/*
 * The line edit's text is the one store of the number: reads parse it, writes replace it, and
 * steps do both. Bounded holds values that are read or stepped to the limits, while SetValue and
 * SetText write what they are given. Typing is checked for digits only, so a number out of range
 * can stand until the focus leaves. For other controls a shared event filter applies the same
 * wheel rule.
 */
#include "app/foundation/controls/MySpinEdit.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

#include <limits>

namespace {

// An empty text passes, which lets validate accept a cleared box.
bool AllDigits(const QString& AText)
{
    for (QChar c : AText)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Lets a wheel turn reach the scrolling page unless the control has the focus.
class TWheelFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Wheel) {
            auto* control = static_cast<QWidget*>(AWatched);
            if (!control->hasFocus()) {
                AEvent->ignore();
                return true; // not handled here: the parent (the page's scroll box) gets it
            }
        }
        return false;
    }
};

} // namespace

TMySpinEdit::TMySpinEdit(QWidget* AParent)
    : QAbstractSpinBox(AParent)
{
    // StrongFocus leaves out focus by wheel, so a wheel turn cannot focus the box and then change
    // it.
    setFocusPolicy(Qt::StrongFocus);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

void TMySpinEdit::SetMaxLength(int AValue)
{
    lineEdit()->setMaxLength(AValue);
}

// A limit of 0 is off. With limits 5 and 10, 3 becomes 5 and 12 becomes 10; with both off, -1
// still becomes 0 in the last clamp.
int TMySpinEdit::Bounded(qint64 AValue) const
{
    if (FMinValue != 0 && AValue < FMinValue)
        AValue = FMinValue;
    if (FMaxValue != 0 && AValue > FMaxValue)
        AValue = FMaxValue;
    return int(std::clamp<qint64>(AValue, 0, std::numeric_limits<int>::max()));
}

std::optional<int> TMySpinEdit::TextValue() const
{
    bool ok = false;
    const QString text = lineEdit()->text().trimmed();
    // Parsed as 64 bits and then checked against int, so 3000000000 gives std::nullopt and not a
    // wrapped number.
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

int TMySpinEdit::Value() const
{
    const std::optional<int> value = TextValue();
    return Bounded(value ? *value : lineEdit()->text().isEmpty() ? 0 : FMinValue);
}

void TMySpinEdit::SetValue(int AValue)
{
    lineEdit()->setText(QString::number(AValue));
}

QString TMySpinEdit::Text() const
{
    return lineEdit()->text();
}

void TMySpinEdit::SetText(const QString& AText)
{
    lineEdit()->setText(AText);
}

void TMySpinEdit::stepBy(int ASteps)
{
    // Widened before adding, so a step up from the largest int is clamped and does not overflow.
    lineEdit()->setText(QString::number(Bounded(qint64(Value()) + ASteps)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TMySpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled result = StepNone;
    const int value = Value();
    if (FMaxValue == 0 || value < FMaxValue)
        result |= StepUpEnabled;
    // With no minimum the floor is 0, as in Bounded.
    if ((FMinValue == 0 && value > 0) || (FMinValue != 0 && value > FMinValue))
        result |= StepDownEnabled;
    return result;
}

QValidator::State TMySpinEdit::validate(QString& AInput, int&) const
{
    return AllDigits(AInput) ? QValidator::Acceptable : QValidator::Invalid;
}

void TMySpinEdit::fixup(QString&) const
{
    // Nothing to repair: an empty text is a valid entry of its own.
}

void TMySpinEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // An empty box stays empty; a number out of range is pulled into it.
    if (const std::optional<int> value = TextValue(); value && Bounded(*value) != *value)
        SetValue(Bounded(*value));
    QAbstractSpinBox::focusOutEvent(AEvent);
}

void TMySpinEdit::wheelEvent(QWheelEvent* AEvent)
{
    if (!hasFocus()) {
        AEvent->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(AEvent);
}

void TakeWheelOnlyWhenFocused(QWidget* AControl)
{
    // One filter serves all controls; qApp owns it, so the application object must exist before
    // the first call.
    static TWheelFocusFilter* filter = new TWheelFocusFilter(qApp);
    AControl->setFocusPolicy(Qt::StrongFocus);
    AControl->installEventFilter(filter);
}
