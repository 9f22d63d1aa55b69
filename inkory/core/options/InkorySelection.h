#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

#include <QString>

class TInkorySelection : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySelection(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all but PrefixCharacters

    // The mode in effect now; the control switches it for a while (column mode while Alt
    // is held) and restores it from Mode.
    TInkorySelectionMode ActiveMode() const { return FActiveMode; }
    void SetActiveMode(TInkorySelectionMode AValue);
    TInkorySelectionMode Mode() const { return FMode; }
    void SetMode(TInkorySelectionMode AValue); // also sets ActiveMode: may notify twice
    TInkorySelectionOptions Options() const { return FOptions; }
    void SetOptions(TInkorySelectionOptions AValue);
    void SetOption(TInkorySelectionOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    const QString& PrefixCharacters() const { return FPrefixCharacters; }
    void SetPrefixCharacters(const QString& AValue) { FPrefixCharacters = AValue; }
    bool IsPrefixCharactersStored() const { return FPrefixCharacters != DefaultPrefixCharacters(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    static QString DefaultPrefixCharacters() { return QStringLiteral("$%:@"); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TInkorySelectionMode FActiveMode = smNormal;
    TInkorySelectionMode FMode = smNormal;
    TInkorySelectionOptions FOptions { soHighlightSimilarTerms, soTermsCaseSensitive };
    QString FPrefixCharacters = DefaultPrefixCharacters();
    bool FVisible = true;
};
