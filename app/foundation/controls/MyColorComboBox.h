#pragma once

#include "app/foundation/controls/ItemFitComboBox.h"
#include "platform/runtime/Color.h"

#include <QHash>

// A colour list: the standard, extended, "None"/"Default" and system colours by name, and
// the selected colour as its settings text (ColorText).
class TMyColorComboBox : public TItemFitComboBox {
public:
    explicit TMyColorComboBox(QWidget* AParent = nullptr, bool AIncludeNone = true);

    TColor Selected() const;
    void SetSelected(TColor AColor); // a colour not listed is added as "Custom..."
    // Read: "clRed" or "$00BBGGRR". Write: empty selects clNone (when listed); a text
    // that names no colour selects black. Never raises.
    QString ColorText() const;
    void SetColorText(const QString& AValue);

    // The name shown for a colour: the list's, else "Custom...".
    static QString ColorName(TColor AColor);
    // The names lists made from now on show, by the keys of a language file's colour
    // section ("SNameBlack" ... and "SColorBoxCustomCaption"); missing keys stay English.
    static void SetColorNames(const QHash<QString, QString>& ANames);

private:
    bool FIncludeNone;
};
