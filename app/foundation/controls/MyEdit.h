#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

// An edit that may accept numbers only. The rules work through a validator, so typing,
// pasting (keys, context menu, drops) and inserting all meet them: digits, and with
// their flags one ",", one "-" and one "+" and any number of ".".
class TMyEdit : public QLineEdit {
public:
    explicit TMyEdit(QWidget* AParent = nullptr);

    bool OnlyNumbers() const { return FOnlyNum; }
    void SetOnlyNumbers(bool AValue);
    bool NumbersWithDots() const { return FNumbersWithDots; }
    void SetNumbersWithDots(bool AValue) { FNumbersWithDots = AValue; }
    bool NumbersWithSpots() const { return FNumbersWithSpots; }
    void SetNumbersWithSpots(bool AValue) { FNumbersWithSpots = AValue; }
    bool NumbersAllowMinus() const { return FNumbersAllowMinus; }
    void SetNumbersAllowMinus(bool AValue) { FNumbersAllowMinus = AValue; }
    bool NumbersAllowPlus() const { return FNumbersAllowPlus; }
    void SetNumbersAllowPlus(bool AValue) { FNumbersAllowPlus = AValue; }
    // Kept for the forms that set them; the control does nothing with them.
    bool EnterToTab() const { return FEnterToTab; }
    void SetEnterToTab(bool AValue) { FEnterToTab = AValue; }
    QColor ErrorColor() const { return FErrorColor; }
    void SetErrorColor(const QColor& AValue) { FErrorColor = AValue; }
    std::function<void(QObject* ASender, bool& AError)> OnValidate;

    void SetEditable(bool AValue); // read-only and tab stop together
    bool IsEmpty(); // trimmed text empty; then takes the focus
    int ValueInt() const; // 0 when the text is no integer
    void SetValueInt(int AValue);

    // Whether AText may stand in the edit under the number rules.
    bool IsAllowedText(const QString& AText) const;
    // Sets the text only when it meets the number rules.
    void SetCheckedText(const QString& AText);

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    bool FEnterToTab = false;
    bool FOnlyNum = false;
    bool FNumbersWithDots = false;
    bool FNumbersWithSpots = false;
    bool FNumbersAllowMinus = false;
    bool FNumbersAllowPlus = false;
    QColor FErrorColor = QColor(0xFF, 0xE1, 0xE1);
};
