#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

#include <QString>

// ActiveMode is the mode in effect now; the control switches it for a while (column mode
// while Alt is held) and restores it from Mode. Setting Mode also sets ActiveMode, so it
// may notify twice.
// clang-format off
#define INKORY_SELECTION_FIELDS(X) \
    X(Notify, Copied, TInkorySelectionMode, ActiveMode, smNormal) \
    X(Custom, Copied, TInkorySelectionMode, Mode, smNormal) \
    X(Notify, Copied, TInkorySelectionOptions, Options, soHighlightSimilarTerms, soTermsCaseSensitive) \
    X(Notify, Copied, bool, Visible, true) \
    X(Plain, Kept, QString, PrefixCharacters, DefaultPrefixCharacters())
// clang-format on

class TInkorySelection : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySelection(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all but PrefixCharacters

    INKORY_OPTION_ACCESSORS(INKORY_SELECTION_FIELDS)
    void SetOption(TInkorySelectionOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool IsPrefixCharactersStored() const { return FPrefixCharacters != DefaultPrefixCharacters(); }

    static QString DefaultPrefixCharacters() { return QStringLiteral("$%:@"); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkorySelection, INKORY_SELECTION_FIELDS)
};
