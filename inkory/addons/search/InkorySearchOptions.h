/*
 * Declares the option sets, change notices and prompt data that search and replace settings share
 * with their handlers. Options are kept as sets of enum values, a change travels as one enum value
 * through a std::function, and a replace prompt is described by a struct whose defaults mean a
 * plain replacement.
 */
#pragma once

#include "platform/runtime/Set.h"

#include <QString>

#include <cstdint>
#include <functional>

// Values count up from 0 in this order, so a new one put in the middle renumbers those after it.
enum TInkorySearchOption : std::uint8_t {
    soBeepIfStringNotFound,
    soCaseSensitive,
    soEntireScope,
    soHighlightResults,
    soIgnoreComments,
    soSearchOnTyping,
    soShowSearchStringNotFound,
    soShowSearchMatchNotFound,
    soWholeWordsOnly,
    soWrapAround
};
using TInkorySearchOptions = TSet<TInkorySearchOption, 16>;

enum TInkorySearchChanges : std::uint8_t { scRefresh, scSearch, scEngineUpdate, scInSelectionActive, scVisible };
using TInkorySearchChangeEvent = std::function<void(TInkorySearchChanges AEvent)>;

// Where a found line is placed in the view.
enum TInkoryResultPosition : std::uint8_t { rpBottom, rpMiddle, rpTop };

enum TInkorySearchMapAlign : std::uint8_t { saLeft, saRight };
enum TInkorySearchMapOption : std::uint8_t { moShowActiveLine };
using TInkorySearchMapOptions = TSet<TInkorySearchMapOption, 8>;

enum TInkoryReplaceTextAction : std::uint8_t { rtaAddLineBreak, rtaDeleteLine, rtaReplace };
enum TInkoryReplaceOption : std::uint8_t {
    roBackwards,
    roCaseSensitive,
    roEntireScope,
    roPrompt,
    roReplaceAll,
    roSelectedOnly,
    roWholeWordsOnly
};
using TInkoryReplaceOptions = TSet<TInkoryReplaceOption, 8>;
enum TInkoryReplaceChanges : std::uint8_t { rcEngineUpdate };
using TInkoryReplaceChangeEvent = std::function<void(TInkoryReplaceChanges AEvent)>;

// The answer of the host to one prompted replacement.
enum TInkoryReplaceAction : std::uint8_t { raCancel, raSkip, raReplace, raReplaceAll };

// What the host is told at a replace prompt; Char (from 1) and Line (from 0) are the caret's.
struct TInkoryReplaceTextParams {
    // The defaults agree with each other: neither AddLineBreak nor DeleteLine is set, which fits
    // rtaReplace below.
    bool AddLineBreak = false;
    bool Backwards = false;
    int Char = 1;
    int Line = 0;
    bool DeleteLine = false;
    bool Prompt = false;
    bool ReplaceAll = false;
    QString ReplaceText;
    TInkoryReplaceTextAction ReplaceTextAction = rtaReplace;
    QString SearchText;
};
