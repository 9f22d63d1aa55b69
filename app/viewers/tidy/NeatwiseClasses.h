/*
 * Holds the settings of a tidy run as plain value classes with their defaults. TCustomNeatwise has
 * one member of each, and ApplyOptions reads them at every Run, so a change takes effect with the
 * next one. On/off options sit in an Options bit set that the macro types for each group, while
 * values with more than two states, numbers and texts have fields of their own.
 */
#pragma once

#include "NeatwiseTypes.h"

// The ten option groups of the Tidy wrapper; Assign copies every field.
#define NEATWISE_GROUP(Class, Option, Bits)                                                                            \
    using TOptions = TNeatwiseSet<Option, Bits>;                                                                       \
    void SetOption(Option AOption, bool AEnabled)                                                                      \
    {                                                                                                                  \
        Options.Set(AOption, AEnabled);                                                                                \
    }                                                                                                                  \
    void Assign(const Class& ASource)                                                                                  \
    {                                                                                                                  \
        *this = ASource;                                                                                               \
    }

class TNeatwiseCleanup {
public:
    // The enum has eight members and fills the byte: coStripOutWord2000Inserts is bit 7. A ninth
    // would be silently ignored by Set until the storage type is widened.
    NEATWISE_GROUP(TNeatwiseCleanup, TNeatwiseCleanupOption, uint8_t)
    TNeatwiseBoolean MergeDivs = tbAuto;
    TNeatwiseBoolean MergeSpans = tbAuto;
    TOptions Options { coDropEmptyElements, coDropEmptyParagraphs };
};

class TNeatwiseDiagnostics {
public:
    // AccessibilityCheck goes to the library as its ordinal, unlike the enums that are sent as
    // text.
    NEATWISE_GROUP(TNeatwiseDiagnostics, TNeatwiseDiagnosticsOption, uint8_t)
    TNeatwiseAccessibilityCheck AccessibilityCheck = acNone;
    TOptions Options { doForceOutput, doWarnProprietaryAttributes };
};

class TNeatwiseDocumentDisplay {
public:
    NEATWISE_GROUP(TNeatwiseDocumentDisplay, TNeatwiseDocumentDisplayOption, uint8_t)
    TOptions Options { doQuiet, doShowMarkup, doShowWarnings };
    // Has three states, so it cannot be a bit in Options and is sent as text.
    TNeatwiseBoolean ShowBodyOnly = tbNo;
    int ShowErrors = 6;
};

class TNeatwiseDocumentInAndOut {
public:
    NEATWISE_GROUP(TNeatwiseDocumentInAndOut, TNeatwiseDocumentInAndOutOption, uint8_t)
    QByteArray Doctype = "auto";
    // Bit 4 alone, value 16: output-html is sent as yes and the other six names as no.
    TOptions Options { dioOutputHTML };
};

// Has no on/off options, so Assign is written out and there is no SetOption.
class TNeatwiseEncodingOptions {
public:
    void Assign(const TNeatwiseEncodingOptions& ASource) { *this = ASource; }
    TNeatwiseEncoding Char = teUtf8;
    // Used twice in a run: as the library's input-encoding and to turn the text into bytes.
    TNeatwiseEncoding Input = teUtf8;
    // Also picks the codec that decodes the saved bytes, so the two cannot drift apart.
    TNeatwiseEncoding Output = teUtf8;
    TNeatwiseNewLine NewLine = nlCRLF;
    TNeatwiseBoolean OutputBOM = tbAuto;
};

class TNeatwiseEntities {
public:
    // The defaults are bits 1, 4 and 6, value 82.
    NEATWISE_GROUP(TNeatwiseEntities, TNeatwiseEntitiesOption, uint8_t)
    TOptions Options { eoAllowNumericCharacterReferences, eoQuoteAmpersand, eoQuoteNonBreakingSpace };
};

// File names and members that make the library write files are kept for the settings
// but never passed to the library (see TCustomNeatwise::ApplyOptions).
class TNeatwiseFileInputOutput {
public:
    NEATWISE_GROUP(TNeatwiseFileInputOutput, TNeatwiseFileInputOutputOption, uint8_t)
    QByteArray ErrorFilename;
    QByteArray OutputFilename;
    TOptions Options;
};

class TNeatwisePrettyPrint {
public:
    // Fourteen members need two bytes. The three defaults below are bits 8, 10 and 13, and a
    // one-byte set would drop them all.
    NEATWISE_GROUP(TNeatwisePrettyPrint, TNeatwisePrettyPrintOption, uint16_t)
    TNeatwiseBoolean Indent = tbYes;
    int IndentSpaces = 2;
    TOptions Options { ppWrapASP, ppWrapJSTE, ppWrapSections };
    TNeatwiseSortAttributes SortAttributes = saNone;
    int TabSize = 8;
    TNeatwiseBoolean VerticalSpace = tbNo;
    int WrapLength = 120;
};

class TNeatwiseRepair {
public:
    NEATWISE_GROUP(TNeatwiseRepair, TNeatwiseRepairOption, uint16_t)
    QByteArray AltText;
    QByteArray CSSPrefix = "c";
    TNeatwiseCustomTags CustomTags = ctNo;
    TNeatwiseBoolean FixComments = tbAuto;
    // Bits 0, 1, 4, 5, 6, 8, 9 and 10, value 1907; the last three lie in the second byte.
    TOptions Options { roAnchorAsName, roCoerceEndTags, roEscapeScripts, roFixBackslash, roFixURI, roLowerLiterals,
        roMoveStyleToHead, roSkipNested };
    TNeatwiseRepeatedAttributes RepeatedAttributes = raKeepFirst;
    TNeatwiseUppercaseAttributes UppercaseAttributes = uaNo;
};

class TNeatwiseTransformation {
public:
    // Seven members leave one bit of the byte free. The defaults are bits 4 and 5, value 48.
    NEATWISE_GROUP(TNeatwiseTransformation, TNeatwiseTransformationOption, uint8_t)
    TOptions Options { toJoinStyles, toMergeEmphasis };
};

#undef NEATWISE_GROUP
