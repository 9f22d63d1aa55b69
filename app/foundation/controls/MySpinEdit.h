#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>

#include <optional>

// A number box whose text may be empty, as the option pages need: QSpinBox puts the old
// value back into a box the user emptied, so "clear it and press OK" could never store a
// page's fallback. Only digits can be typed (no sign: the options take no negative numbers).
// Bounds: a non-zero minimum is a lower bound and a non-zero maximum an upper bound; both
// zero means no bounds. An entry out of range is corrected when the focus leaves the box.
// The wheel changes the value only while the box has the focus; otherwise it scrolls the page.
class TMySpinEdit : public QAbstractSpinBox {
public:
    explicit TMySpinEdit(QWidget* AParent = nullptr);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int AValue) { FMinValue = AValue; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int AValue) { FMaxValue = AValue; }
    void SetMaxLength(int AValue); // characters; "one digit at most"

    // The value: an empty text reads 0, other text that is no number reads the minimum;
    // then held to the bounds.
    int Value() const;
    void SetValue(int AValue);
    // The text as a decimal number, std::nullopt when it is empty or not a number.
    std::optional<int> TextValue() const;
    // The text as a number, else AFallback.
    int TextOr(int AFallback) const { return TextValue().value_or(AFallback); }
    QString Text() const;
    void SetText(const QString& AText);

    void stepBy(int ASteps) override;
    QValidator::State validate(QString& AInput, int& APos) const override;
    void fixup(QString& AInput) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    int Bounded(qint64 AValue) const;

    int FMinValue = 0;
    int FMaxValue = 0;
};

// Combo boxes on scrolling pages: the wheel picks items only while the box has the focus.
void TakeWheelOnlyWhenFocused(QWidget* AControl);
