/*
 * Defines the option values and the small bit set that stores the on/off ones. Ordinals carry the
 * meaning: they index the text tables behind GetOptionValueText, and in the sets they are bit
 * positions that ApplyOptions pairs with lists of option names. Adding, removing or moving a
 * member therefore means changing the matching table or list in step.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// tbAuto is 0, so a value-initialised field means "auto", not "no".
enum TNeatwiseBoolean : uint8_t { tbAuto, tbNo, tbYes };
// Each member needs an entry in the text table and a case in EncodingOf; without the case its text
// would be converted as UTF-8.
enum TNeatwiseEncoding : uint8_t {
    teAscii,
    teLatin0,
    teLatin1,
    teUtf8,
    teIso2022,
    teMac,
    teWin1252,
    teIbm858,
    teUtf16LE,
    teUtf16BE,
    teUtf16,
    teBig5,
    teShiftJIS
};
enum TNeatwiseNewLine : uint8_t { nlLF, nlCRLF, nlCR };
enum TNeatwiseCustomTags : uint8_t { ctNo, ctBlocklevel, ctEmpty, ctInline, ctPre };
enum TNeatwiseRepeatedAttributes : uint8_t { raKeepFirst, raKeepLast };
enum TNeatwiseSortAttributes : uint8_t { saNone, saAlpha };
enum TNeatwiseUppercaseAttributes : uint8_t { uaNo, uaYes, uaPreserve };
// Sent as the number 0 to 3, so the ordinals themselves are what the library receives.
enum TNeatwiseAccessibilityCheck : uint8_t { acNone, acPriorityLevel1, acPriorityLevel2, acPriorityLevel3 };

enum TNeatwiseCleanupOption : uint8_t {
    coDropEmptyElements,
    coDropEmptyParagraphs,
    coDropProprietaryAttributes,
    coGoogleDocClean,
    coLogicalEmphasis,
    coMakeBare,
    coMakeClean,
    coStripOutWord2000Inserts
};
// Shares its prefix with the next enum. Both are unscoped, so a name may appear in only one of
// them.
enum TNeatwiseDiagnosticsOption : uint8_t { doForceOutput, doShowMetaChange, doWarnProprietaryAttributes };
enum TNeatwiseDocumentDisplayOption : uint8_t {
    doEmacs,
    doQuiet,
    doShowFilename,
    doShowInfo,
    doShowMarkup,
    doShowWarnings
};
enum TNeatwiseDocumentInAndOutOption : uint8_t {
    dioAddMetaCharset,
    dioAddXMLDeclaration,
    dioAddXMLSpace,
    dioInputXML,
    dioOutputHTML,
    dioOutputXHTML,
    dioOutputXML
};
enum TNeatwiseEntitiesOption : uint8_t {
    eoASCIIChars,
    eoAllowNumericCharacterReferences,
    eoUseNumericEntities,
    eoPreserveEntities,
    eoQuoteAmpersand,
    eoQuoteMarks,
    eoQuoteNonBreakingSpace
};
enum TNeatwiseFileInputOutputOption : uint8_t { fioKeepFileTimes, fioWriteBack };
enum TNeatwisePrettyPrintOption : uint8_t {
    ppBreakBeforeBR,
    ppIndentAttributes,
    ppIndentCDATA,
    ppIndentWithTabs,
    ppKeepTabs,
    ppOmitOptionalTags,
    ppPunctuationWrap,
    ppTidyMetaMark,
    ppWrapASP,
    ppWrapAttibutes,
    ppWrapJSTE,
    ppWrapPHP,
    ppWrapScriptLiterals,
    ppWrapSections
};
// Thirteen members, hence the two-byte set in TNeatwiseRepair.
enum TNeatwiseRepairOption : uint8_t {
    roAnchorAsName,
    roCoerceEndTags,
    roEncloseBlockText,
    roEncloseBodyText,
    roEscapeScripts,
    roFixBackslash,
    roFixURI,
    roLiteralAttributes,
    roLowerLiterals,
    roMoveStyleToHead,
    roSkipNested,
    roStrictTagsAndAttributes,
    roUpperCaseTags
};
enum TNeatwiseTransformationOption : uint8_t {
    toDecorateInferredUL,
    toEscapeCDATA,
    toHideComments,
    toJoinClasses,
    toJoinStyles,
    toMergeEmphasis,
    toReplaceColor
};

// A set of option members, bit = member's ordinal, stored in one byte (two for the
// wider sets); members beyond the width are ignored.
template <typename E, typename TBits = uint8_t> class TNeatwiseSet {
public:
    TNeatwiseSet() = default;
    // Starts from empty; a member listed twice just sets the same bit again.
    TNeatwiseSet(std::initializer_list<E> AMembers)
    {
        for (E m : AMembers)
            Set(m, true);
    }
    // The width is tested first, so a member beyond it answers false and is never used as a shift
    // count.
    bool Contains(E AMember) const { return AMember < Width && (FBits >> AMember) & 1u; }
    void Set(E AMember, bool AOn)
    {
        if (AMember >= Width)
            return;
        // The shift works on unsigned int and the result is cut back to TBits. Taking member 1 out
        // of value 3 gives 3 & ~2 = 1; removing an absent member changes nothing.
        if (AOn)
            FBits = TBits(FBits | (1u << AMember));
        else
            FBits = TBits(FBits & ~(1u << AMember));
    }
    // The raw bits, lowest ordinal first, as ApplyOptions walks them.
    TBits Bits() const { return FBits; }
    bool operator==(const TNeatwiseSet&) const = default;

private:
    // 8 for uint8_t and 16 for uint16_t, so the highest member that can be stored is 7 or 15.
    static constexpr unsigned Width = sizeof(TBits) * 8;
    TBits FBits = 0;
};

// The texts the library takes for each value.
QByteArray GetOptionValueText(TNeatwiseBoolean AValue);
QByteArray GetOptionValueText(TNeatwiseEncoding AValue);
QByteArray GetOptionValueText(TNeatwiseNewLine AValue);
QByteArray GetOptionValueText(TNeatwiseCustomTags AValue);
QByteArray GetOptionValueText(TNeatwiseRepeatedAttributes AValue);
QByteArray GetOptionValueText(TNeatwiseSortAttributes AValue);
QByteArray GetOptionValueText(TNeatwiseUppercaseAttributes AValue);
