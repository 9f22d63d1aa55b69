#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <variant>

// The text of one whole line as it leaves a buffer or goes back into one: a compact line
// stays a view of its Latin-1 bytes where the buffer keeps them, any other line is a
// QString (shared, not copied). Taking lines out and putting them back (an undo step of a
// command over millions of lines) then neither converts nor allocates for a compact line.
// A compact view is valid only while its bytes are kept (see TInkoryLineTexts).
class TInkoryLineText {
public:
    TInkoryLineText() = default;
    // Not explicit: lines are mostly given as strings.
    TInkoryLineText(QString AText)
        : FText(std::move(AText))
    {
    }
    explicit TInkoryLineText(QLatin1StringView ACompact)
        : FText(ACompact)
    {
    }

    bool IsCompact() const { return std::holds_alternative<QLatin1StringView>(FText); }
    // The Latin-1 bytes of a compact text; empty for a wide one.
    QLatin1StringView CompactText() const
    {
        const QLatin1StringView* compact = std::get_if<QLatin1StringView>(&FText);
        return compact ? *compact : QLatin1StringView();
    }
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The text as UTF-16: converted for a compact text.
    QString ToString() const;
    // The same, moved out of a wide text (left empty); a compact one is converted.
    QString TakeString();
    // The text as UTF-16, converted into AScratch when compact; valid while both stay.
    QStringView View(QString& AScratch) const;
    // True when both are the same stored text (the same bytes or the same shared string),
    // not only equal texts.
    bool SameStorage(const TInkoryLineText& AOther) const;

    friend bool operator==(const TInkoryLineText& ALeft, const TInkoryLineText& ARight);

private:
    std::variant<QString, QLatin1StringView> FText;
};
