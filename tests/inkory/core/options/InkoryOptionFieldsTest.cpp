// Every option class checked against its own field list: each generated setter stores
// its value and notifies as its kind says, and Assign copies exactly the fields the
// list marks Copied (sub-objects through their own lists) and leaves the others alone.

#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryHighlightLine.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryUnknownChars.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string_view>
#include <type_traits>

namespace {

// The names must match the kind words in the field lists, since VISIT_FIELD turns those into TKind
// constants. Plain stores silently, Notify reports a changed value, NonNegative also clamps to 0,
// and Always reports even an equal value. Custom and Hand have setters that the setter check
// leaves out, but the mutation and Assign checks include them. The two Owned kinds are
// sub-objects, checked through their own lists.
enum class TKind { Plain, Notify, NonNegative, Always, Custom, ReadOnly, Hand, Owned, OwnedReadOnly };

// Owned counts as settable here, so callers have to test IsOwned first if they mean to descend
// into the sub-object instead of replacing it.
constexpr bool HasSetter(TKind AKind)
{
    return AKind != TKind::ReadOnly && AKind != TKind::OwnedReadOnly;
}

constexpr bool IsOwned(TKind AKind)
{
    return AKind == TKind::Owned || AKind == TKind::OwnedReadOnly;
}

// The field list of an option class as one visitor call per field; Known is false for
// classes without a list (the highlight-line collection).
template <typename TClass> struct TFields {
    // Lets the visitors ask about any sub-object's class and pass over one without a list. The
    // items in a highlight line's collection are therefore not compared through their parent; the
    // item class is checked on its own.
    static constexpr bool Known = false;
};

// Turns one entry of a field list into a Field call with the kind as a template argument, so that
// visitors can branch at compile time. Any copy word other than Copied counts as kept. Both
// accessors are generic lambdas whose bodies are compiled only when used, which is why a read-only
// field may lack a Set method as long as no visitor calls its setter.
#define VISIT_FIELD(Kind, Copy, Type, Name, ...)                                                                       \
    AVisitor.template Field<TKind::Kind>(                                                                              \
        #Name, std::string_view(#Copy) == "Copied", [](auto& AObject) -> decltype(auto) { return AObject.Name(); },    \
        [](auto& AObject, auto AValue) { AObject.Set##Name(AValue); });

// Passes VISIT_FIELD by name to the list macro, which applies it to each field in turn. Visit
// therefore follows the order of the list.
#define FIELD_LIST(Class, Fields)                                                                                      \
    template <> struct TFields<Class> {                                                                                \
        static constexpr bool Known = true;                                                                            \
        static constexpr const char* Name = #Class;                                                                    \
        template <typename TVisitor> static void Visit(TVisitor& AVisitor) { Fields(VISIT_FIELD) }                     \
    };

// A new option class needs an entry here and one in TOptionClasses. With only the first, it is
// checked at most as a sub-object of another class; with only the second, the tests don't compile,
// because the fallback TFields has neither Name nor Visit. The two shadow classes share one list.
FIELD_LIST(TInkoryActiveLine, INKORY_ACTIVE_LINE_FIELDS)
FIELD_LIST(TInkoryCaretStyles, INKORY_CARET_STYLES_FIELDS)
FIELD_LIST(TInkoryCaretMultiEdit, INKORY_CARET_MULTI_EDIT_FIELDS)
FIELD_LIST(TInkoryCaretNonBlinking, INKORY_CARET_NON_BLINKING_FIELDS)
FIELD_LIST(TInkoryCaretOffsets, INKORY_CARET_OFFSETS_FIELDS)
FIELD_LIST(TInkoryCaret, INKORY_CARET_FIELDS)
FIELD_LIST(TInkoryCodeFoldingGuideLines, INKORY_CODE_FOLDING_GUIDE_LINES_FIELDS)
FIELD_LIST(TInkoryCodeFoldingHintIndicatorPadding, INKORY_CODE_FOLDING_HINT_INDICATOR_PADDING_FIELDS)
FIELD_LIST(TInkoryCodeFoldingHintIndicator, INKORY_CODE_FOLDING_HINT_INDICATOR_FIELDS)
FIELD_LIST(TInkoryCodeFoldingHint, INKORY_CODE_FOLDING_HINT_FIELDS)
FIELD_LIST(TInkoryTextFolding, INKORY_TEXT_FOLDING_FIELDS)
FIELD_LIST(TInkoryCodeFolding, INKORY_CODE_FOLDING_FIELDS)
FIELD_LIST(TInkoryGlyph, INKORY_GLYPH_FIELDS)
FIELD_LIST(TInkoryHighlightLineItem, INKORY_HIGHLIGHT_LINE_ITEM_FIELDS)
FIELD_LIST(TInkoryHighlightLine, INKORY_HIGHLIGHT_LINE_FIELDS)
FIELD_LIST(TInkoryLeftMarginBookmarks, INKORY_LEFT_MARGIN_BOOKMARKS_FIELDS)
FIELD_LIST(TInkoryLeftMarginBorder, INKORY_LEFT_MARGIN_BORDER_FIELDS)
FIELD_LIST(TInkoryLeftMarginLineNumbers, INKORY_LEFT_MARGIN_LINE_NUMBERS_FIELDS)
FIELD_LIST(TInkoryLeftMarginLineState, INKORY_LEFT_MARGIN_LINE_STATE_FIELDS)
FIELD_LIST(TInkoryLeftMarginMarks, INKORY_LEFT_MARGIN_MARKS_FIELDS)
FIELD_LIST(TInkoryLeftMarginMarksPanel, INKORY_LEFT_MARGIN_MARKS_PANEL_FIELDS)
FIELD_LIST(TInkoryLeftMargin, INKORY_LEFT_MARGIN_FIELDS)
FIELD_LIST(TInkoryMatchingPairs, INKORY_MATCHING_PAIRS_FIELDS)
FIELD_LIST(TInkoryMinimapIndicator, INKORY_MINIMAP_INDICATOR_FIELDS)
FIELD_LIST(TInkoryMinimapShadow, INKORY_SHADOW_FIELDS)
FIELD_LIST(TInkoryMinimap, INKORY_MINIMAP_FIELDS)
FIELD_LIST(TInkoryRightMargin, INKORY_RIGHT_MARGIN_FIELDS)
FIELD_LIST(TInkoryRuler, INKORY_RULER_FIELDS)
FIELD_LIST(TInkoryScrollHint, INKORY_SCROLL_HINT_FIELDS)
FIELD_LIST(TInkoryScrollShadow, INKORY_SHADOW_FIELDS)
FIELD_LIST(TInkoryScroll, INKORY_SCROLL_FIELDS)
FIELD_LIST(TInkorySelection, INKORY_SELECTION_FIELDS)
FIELD_LIST(TInkorySpecialCharsLineBreak, INKORY_SPECIAL_CHARS_LINE_BREAK_FIELDS)
FIELD_LIST(TInkorySpecialCharsSelection, INKORY_SPECIAL_CHARS_SELECTION_FIELDS)
FIELD_LIST(TInkorySpecialChars, INKORY_SPECIAL_CHARS_FIELDS)
FIELD_LIST(TInkorySyncEdit, INKORY_SYNC_EDIT_FIELDS)
FIELD_LIST(TInkoryTabs, INKORY_TABS_FIELDS)
FIELD_LIST(TInkoryUndo, INKORY_UNDO_FIELDS)
FIELD_LIST(TInkoryUnknownChars, INKORY_UNKNOWN_CHARS_FIELDS)
FIELD_LIST(TInkoryWordWrap, INKORY_WORD_WRAP_FIELDS)

template <typename... TClasses> struct TClassList {
    // Calls the check once per class, from left to right. The class is given as an explicit
    // template argument because the lambda takes no parameter from which it could be deduced.
    template <typename TCheck> static void ForEach(TCheck ACheck) { (ACheck.template operator()<TClasses>(), ...); }
};

using TOptionClasses = TClassList<TInkoryActiveLine, TInkoryCaretStyles, TInkoryCaretMultiEdit, TInkoryCaretNonBlinking,
    TInkoryCaretOffsets, TInkoryCaret, TInkoryCodeFoldingGuideLines, TInkoryCodeFoldingHintIndicatorPadding,
    TInkoryCodeFoldingHintIndicator, TInkoryCodeFoldingHint, TInkoryTextFolding, TInkoryCodeFolding, TInkoryGlyph,
    TInkoryHighlightLineItem, TInkoryHighlightLine, TInkoryLeftMarginBookmarks, TInkoryLeftMarginBorder,
    TInkoryLeftMarginLineNumbers, TInkoryLeftMarginLineState, TInkoryLeftMarginMarks, TInkoryLeftMarginMarksPanel,
    TInkoryLeftMargin, TInkoryMatchingPairs, TInkoryMinimapIndicator, TInkoryMinimapShadow, TInkoryMinimap,
    TInkoryRightMargin, TInkoryRuler, TInkoryScrollHint, TInkoryScrollShadow, TInkoryScroll, TInkorySelection,
    TInkorySpecialCharsLineBreak, TInkorySpecialCharsSelection, TInkorySpecialChars, TInkorySyncEdit, TInkoryTabs,
    TInkoryUndo, TInkoryUnknownChars, TInkoryWordWrap>;

// A value of the field's type that differs from AValue.
struct TOtherValues {
    // Objects under test may hold a pointer to this list, so the TOtherValues has to outlive them.
    // The tests declare it before any option object.
    TCustomImageList ImageList;

    template <typename V> V Other(const V& AValue)
    {
        // The bool test must precede the integral one, since bool is integral too and true + 1
        // converts back to true. An enum switches between 0 and 1 instead of counting up, so it
        // doesn't run past its last member.
        if constexpr (std::is_same_v<V, bool>)
            return !AValue;
        else if constexpr (std::is_enum_v<V>)
            return V(AValue == V(0) ? 1 : 0);
        else if constexpr (std::is_integral_v<V>)
            return V(AValue + 1);
        else if constexpr (std::is_same_v<V, QString>)
            return AValue + u'x';
        else if constexpr (std::is_same_v<V, QChar>)
            return QChar(char16_t(AValue.unicode() + 1));
        else if constexpr (std::is_same_v<V, QImage>) {
            // One pixel wider than the old image, so the two differ by size alone, even if the old
            // one is null. A QImage created by size has undefined pixels until it is filled.
            QImage image(AValue.width() + 1, 1, QImage::Format_RGB32);
            image.fill(0x123456);
            return image;
        } else if constexpr (std::is_same_v<V, TInkoryTextPosition>)
            return TInkoryTextPosition { AValue.Char + 1, AValue.Line };
        else if constexpr (std::is_same_v<V, TCustomImageList*>)
            return AValue == &ImageList ? nullptr : &ImageList;
        else
            return V::FromBits(AValue.ToBits() ^ 1); // a set: toggle its first member
    }
};

// Counts the change notifications of an object, whatever form its event has.
template <typename TClass> struct TChangeCounter {
    int Count = 0;

    // The handlers capture this, so the counter must stay where it is while the object can still
    // notify.
    explicit TChangeCounter(TClass& AObject)
    {
        const TNotifyEvent handler = [this](QObject*) { ++Count; };
        // Takes the first form of event that compiles for the class. If none does, Count stays 0,
        // which suits a class with plain fields only but fails the check of a notifying one.
        if constexpr (requires { AObject.SetOnChange(handler); })
            AObject.SetOnChange(handler);
        else if constexpr (requires { AObject.OnChange = handler; })
            AObject.OnChange = handler;
        else if constexpr (requires { AObject.OnChange = TInkoryCodeFoldingChangeEvent(); })
            AObject.OnChange = [this](TInkoryCodeFoldingChanges) { ++Count; };
    }
};

// Checks one setter at a time on a fresh object, so a setter that also changes other fields can't
// disturb the next check.
template <typename TClass> struct TSetterCheck {
    TOtherValues& Values;

    template <TKind AKind, typename TGet, typename TSet>
    void Field(const char* AName, bool /*ACopied*/, TGet AGet, TSet ASet)
    {
        // Owned, read-only, Custom and Hand fields fall through without a check, as their
        // behaviour doesn't follow from the kind alone.
        constexpr bool notifies = AKind == TKind::Notify || AKind == TKind::NonNegative || AKind == TKind::Always;
        if constexpr (notifies || AKind == TKind::Plain) {
            SCOPED_TRACE(AName);
            TClass object;
            TChangeCounter<TClass> changes(object);
            // The getter may return a reference into the object, so its type is decayed and the
            // new value is a separate copy that the setter can't alter.
            const auto value = Values.Other(std::decay_t<decltype(AGet(object))>(AGet(object)));
            ASet(object, value);
            EXPECT_TRUE(AGet(object) == value) << "a new value is stored";
            EXPECT_EQ(changes.Count, notifies ? 1 : 0) << "a new value";
            changes.Count = 0;
            ASet(object, value);
            EXPECT_EQ(changes.Count, AKind == TKind::Always ? 1 : 0) << "the same value again";
            if constexpr (AKind == TKind::NonNegative) {
                changes.Count = 0;
                // Follows on from the value stored above: with a default of 50 the field holds 51,
                // and -3 takes it to 0 with one notification. A default of -1 would break this,
                // because the field would already be 0.
                ASet(object, -3);
                EXPECT_EQ(AGet(object), 0) << "a negative value";
                EXPECT_EQ(changes.Count, 1) << "a negative value";
            }
        }
    }
};

// Gives every settable field, down through owned sub-objects, a value other than its default.
struct TMutator {
    TOtherValues& Values;

    template <typename TClass> void Mutate(TClass& AObject)
    {
        // Mutate and Field call each other, one level of sub-objects at a time, until a class has
        // no owned fields with a list. The getters of owned fields must not return null, since the
        // result is dereferenced unchecked.
        TMutation<TClass> mutation { *this, AObject };
        TFields<TClass>::Visit(mutation);
    }

    template <typename TClass> struct TMutation {
        TMutator& Owner;
        TClass& Object;

        template <TKind AKind, typename TGet, typename TSet> void Field(const char*, bool, TGet AGet, TSet ASet)
        {
            using TValue = std::decay_t<decltype(AGet(Object))>;
            // Tested before HasSetter, which is also true for Owned: the sub-object is changed in
            // place, not replaced through its parent's setter.
            if constexpr (IsOwned(AKind)) {
                if constexpr (TFields<std::remove_pointer_t<TValue>>::Known)
                    Owner.Mutate(*AGet(Object));
            } else if constexpr (HasSetter(AKind))
                ASet(Object, Owner.Values.Other(TValue(AGet(Object))));
        }
    };
};

// How ExpectFields compares: after Assign (Copied fields equal the source's, Kept ones the
// defaults), all equal to the defaults (a Kept sub-object), or every settable field
// differing from the defaults (the mutation reached it, so the other checks prove something).
enum class TCompare { AfterAssign, AllDefault, AllMutated };

template <typename TClass> void ExpectFields(TClass& ATarget, TClass& ASource, TClass& ADefault, TCompare AHow);

template <typename TClass> struct TComparison {
    TClass& Target;
    TClass& Source;
    TClass& Default;
    TCompare How;

    // Settles for one field what it should equal, then either compares it or goes down into the
    // sub-object with the same expectation.
    template <TKind AKind, typename TGet, typename TSet> void Field(const char* AName, bool ACopied, TGet AGet, TSet)
    {
        SCOPED_TRACE(AName);
        using TValue = std::decay_t<decltype(AGet(Target))>;
        TCompare how = How;
        // Only this field's expectation changes; How stays as it is for the fields after it. For a
        // kept sub-object AllDefault is handed down, so everything below must equal the defaults,
        // even fields that its own list marks Copied.
        if (how == TCompare::AfterAssign && !ACopied)
            how = TCompare::AllDefault;
        if constexpr (IsOwned(AKind)) {
            if constexpr (TFields<std::remove_pointer_t<TValue>>::Known)
                ExpectFields(*AGet(Target), *AGet(Source), *AGet(Default), how);
        } else if (how == TCompare::AllMutated) {
            // A read-only field can't be mutated, so nothing is expected of it in this mode. In
            // the other two modes it is compared like the rest.
            if constexpr (HasSetter(AKind)) {
                EXPECT_FALSE(AGet(Target) == AGet(Default)) << "not mutated";
            }
        } else
            EXPECT_TRUE(AGet(Target) == AGet(how == TCompare::AfterAssign ? Source : Default))
                << (how == TCompare::AfterAssign ? "not copied" : "not kept");
    }
};

// Walks the field list of one class over three objects at once. TComparison calls back here for
// each owned sub-object that has a list.
template <typename TClass> void ExpectFields(TClass& ATarget, TClass& ASource, TClass& ADefault, TCompare AHow)
{
    TComparison<TClass> comparison { ATarget, ASource, ADefault, AHow };
    TFields<TClass>::Visit(comparison);
}

} // namespace

TEST(TInkoryOptionFieldsTest, SettersStoreAndNotifyOnlyAsTheirKindSays)
{
    TOtherValues values;
    // The trace names the class, and TSetterCheck adds the field, because the same assertions run
    // for every entry in the lists.
    TOptionClasses::ForEach([&values]<typename TClass>() {
        SCOPED_TRACE(TFields<TClass>::Name);
        TSetterCheck<TClass> check { values };
        TFields<TClass>::Visit(check);
    });
}

TEST(TInkoryOptionFieldsTest, AssignCopiesTheCopiedFieldsAndKeepsTheOthers)
{
    TOtherValues values;
    TOptionClasses::ForEach([&values]<typename TClass>() {
        SCOPED_TRACE(TFields<TClass>::Name);
        // defaults is never written to, so it serves as the reference for mutated and kept fields
        // alike.
        TClass source, target, defaults;
        TMutator { values }.Mutate(source);
        // Has to come before Assign: a field still at its default would look the same whether it
        // was copied or kept. This mode doesn't read the source argument, so source is simply
        // passed twice.
        ExpectFields(source, source, defaults, TCompare::AllMutated);
        target.Assign(&source);
        ExpectFields(target, source, defaults, TCompare::AfterAssign);
    });
}
