/*
 * Expands the INKORY_COLORS table into the class's per-colour code: defaults, copying, setters,
 * the list of names and a lookup by name. ReadColor and WriteColor find a pair of member pointers
 * in one shared hash and call the getter or setter through it, so access by name behaves exactly
 * like a direct call. SetDefaults and Assign write the fields themselves and bypass the setters.
 */
#include "inkory/core/options/InkoryColors.h"

#include <QHash>

namespace {

struct TColorProperty {
    TColor (TInkoryColors::*Read)() const;
    void (TInkoryColors::*Write)(TColor);
};

// Built on the first call and then shared. Both lookups compare constFind with constEnd, which is
// valid because each call returns the same hash.
const QHash<QString, TColorProperty>& PropertyTable()
{
    static const QHash<QString, TColorProperty> table = [] {
        QHash<QString, TColorProperty> result;
#define INKORY_COLOR_ENTRY(Name, Default, Replacement, Notify)                                                         \
    result.insert(QStringLiteral(#Name), { &TInkoryColors::Name, &TInkoryColors::Set##Name });
        INKORY_COLORS(INKORY_COLOR_ENTRY)
#undef INKORY_COLOR_ENTRY
        return result;
    }();
    return table;
}

} // namespace

TInkoryColors::TInkoryColors(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryColors::SetDefaults()
{
#define INKORY_COLOR_DEFAULT(Name, Default, Replacement, Notify) F##Name = Default;
    INKORY_COLORS(INKORY_COLOR_DEFAULT)
#undef INKORY_COLOR_DEFAULT
}

void TInkoryColors::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryColors*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
// Raw field copies skip the setters, so the handler hears of the whole assignment once, not once
// per colour. FInDesign and OnChange stay as they are in the target.
#define INKORY_COLOR_COPY(Name, Default, Replacement, Notify) F##Name = source->F##Name;
    INKORY_COLORS(INKORY_COLOR_COPY)
#undef INKORY_COLOR_COPY
    DoChange();
}

void TInkoryColors::DoChange()
{
    if (FInDesign && OnChange)
        OnChange(this);
}

// N: the setter notifies after storing; S: it only stores.
#define INKORY_COLOR_NOTIFY_N DoChange();
#define INKORY_COLOR_NOTIFY_S
// The Notify column is pasted into a macro name, so N or S decides at compile time whether
// DoChange is called. Storing an equal value still notifies.
#define INKORY_COLOR_SETTER(Name, Default, Replacement, Notify)                                                        \
    void TInkoryColors::Set##Name(TColor AValue)                                                                       \
    {                                                                                                                  \
        F##Name = AValue == clDefault ? TColor(Replacement) : AValue;                                                  \
        INKORY_COLOR_NOTIFY_##Notify                                                                                   \
    }
INKORY_COLORS(INKORY_COLOR_SETTER)
#undef INKORY_COLOR_SETTER
#undef INKORY_COLOR_NOTIFY_N
#undef INKORY_COLOR_NOTIFY_S

const QStringList& TInkoryColors::PropertyNames()
{
    // Kept apart from the hash because QHash has no dependable order, while this list follows the
    // table.
    static const QStringList names = {
#define INKORY_COLOR_NAME(Name, Default, Replacement, Notify) QStringLiteral(#Name),
        INKORY_COLORS(INKORY_COLOR_NAME)
#undef INKORY_COLOR_NAME
    };
    return names;
}

bool TInkoryColors::ReadColor(const QString& AName, TColor& AValue) const
{
    const auto it = PropertyTable().constFind(AName);
    if (it == PropertyTable().constEnd())
        return false;
    AValue = (this->*(it->Read))();
    return true;
}

bool TInkoryColors::WriteColor(const QString& AName, TColor AValue)
{
    const auto it = PropertyTable().constFind(AName);
    if (it == PropertyTable().constEnd())
        return false;
    (this->*(it->Write))(AValue);
    return true;
}
