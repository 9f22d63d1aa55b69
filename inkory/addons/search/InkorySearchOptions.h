#pragma once

#include "platform/runtime/Set.h"

#include <cstdint>
#include <functional>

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
