#pragma once

#include "inkory/core/options/InkoryColorTable.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QStringList>

// Every colour of the editor control. A setter given clDefault stores the property's
// own replacement (usually its default). Only eleven setters and Assign notify, and
// only while InDesign is set; at run time whoever changes colours updates the control.
class TInkoryColors : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryColors(QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;
    void SetDefaults(); // every default, without notification

#define INKORY_COLOR_ACCESSORS(Name, Default, Replacement, Notify)                                                     \
    TColor Name() const                                                                                                \
    {                                                                                                                  \
        return F##Name;                                                                                                \
    }                                                                                                                  \
    void Set##Name(TColor AValue);
    INKORY_COLORS(INKORY_COLOR_ACCESSORS)
#undef INKORY_COLOR_ACCESSORS

    // Access by property name (the theme keys), for readers and writers of colour themes.
    // The names are the property names above in their order; writing goes through the
    // property's setter, so the clDefault replacement applies. False for an unknown name.
    static const QStringList& PropertyNames();
    bool ReadColor(const QString& AName, TColor& AValue) const;
    bool WriteColor(const QString& AName, TColor AValue);

    // Set by the owner once, when it is created; nothing sets it on this platform (there
    // is no form designer), so the notifying setters stay quiet at run time.
    bool InDesign() const
    {
        return FInDesign;
    }
    void SetInDesign(bool AValue)
    {
        FInDesign = AValue;
    }

    TNotifyEvent OnChange;

private:
    void DoChange();

#define INKORY_COLOR_FIELD(Name, Default, Replacement, Notify) TColor F##Name = Default;
    INKORY_COLORS(INKORY_COLOR_FIELD)
#undef INKORY_COLOR_FIELD
    bool FInDesign = false;
};
