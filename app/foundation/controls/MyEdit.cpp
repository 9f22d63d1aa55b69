/*
 * Keeps a line edit to text that passes its number rules. IsAllowedText holds the rules; the
 * validator asks it about what the user enters, and SetCheckedText about text set by code. The
 * flags are read at each check, so they can change after the validator is installed.
 */
#include "app/foundation/controls/MyEdit.h"

#include <QValidator>

namespace {

class TNumberValidator : public QValidator {
public:
    explicit TNumberValidator(TMyEdit* AEdit)
        : QValidator(AEdit)
        , FEdit(AEdit)
    {
    }
    // No in-between state is reported, so an entry that breaks a rule is refused at once.
    State validate(QString& AInput, int&) const override { return FEdit->IsAllowedText(AInput) ? Acceptable : Invalid; }

private:
    TMyEdit* FEdit;
};

} // namespace

TMyEdit::TMyEdit(QWidget* AParent)
    : QLineEdit(AParent)
{
}

void TMyEdit::SetOnlyNumbers(bool AValue)
{
    FOnlyNum = AValue;
    setValidator(AValue ? new TNumberValidator(this) : nullptr);
}

bool TMyEdit::IsAllowedText(const QString& AText) const
{
    if (!FOnlyNum)
        return true;
    int commas = 0, minus = 0, plus = 0;
    // Empty text passes. With its flag on, a first comma passes and a second falls through to the
    // refusal, as in "1,2,3".
    for (QChar c : AText) {
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == u'.' && FNumbersWithDots)
            continue;
        if (c == u',' && FNumbersWithSpots && ++commas == 1)
            continue;
        if (c == u'-' && FNumbersAllowMinus && ++minus == 1)
            continue;
        if (c == u'+' && FNumbersAllowPlus && ++plus == 1)
            continue;
        return false;
    }
    return true;
}

void TMyEdit::SetCheckedText(const QString& AText)
{
    // Checked here because setText does not turn away text the validator finds invalid.
    if (IsAllowedText(AText))
        setText(AText);
}

void TMyEdit::focusOutEvent(QFocusEvent* AEvent)
{
    if (FOnlyNum && FNumbersAllowMinus) {
        QString value = text();
        // The search starts at 1, so "-5" keeps its sign while "12-3" becomes "123".
        const qsizetype minus = value.indexOf(u'-', 1);
        if (minus > 0) {
            value.remove(minus, 1);
            setText(value);
        }
    }
    QLineEdit::focusOutEvent(AEvent);
}

void TMyEdit::SetEditable(bool AValue)
{
    setReadOnly(!AValue);
    setFocusPolicy(AValue ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TMyEdit::IsEmpty()
{
    const bool empty = text().trimmed().isEmpty();
    if (empty && isEnabled() && isVisible())
        setFocus();
    return empty;
}

int TMyEdit::ValueInt() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TMyEdit::SetValueInt(int AValue)
{
    setText(QString::number(AValue));
}
