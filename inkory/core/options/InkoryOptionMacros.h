#pragma once

// The option classes declare their settings once, as a field list:
//
//     #define INKORY_RULER_FIELDS(X) X(Notify, Copied, int, Height, 18) X(...) ...
//
// one entry X(Kind, Copy, Type, Name, default...) per setting, in the order Assign copies
// them (a copied sub-object notifies while it is copied, so the order is observable).
// From the list, INKORY_OPTION_ACCESSORS (public section) makes the getter Name() and the
// setter SetName(), and INKORY_OPTION_FIELDS (private section) the field FName, initialised
// with the default, and CopyFields, the copy Assign makes.
//
// Kind, what the setter does; notifying kinds call the class's DoChange():
//   Plain          stores, silently
//   Notify         stores a changed value and notifies
//   NonNegative    like Notify, storing a negative value as 0
//   Always         stores and notifies, even when the value is unchanged
//   Custom         the class writes the setter itself (clamps, side effects)
//   ReadOnly       a getter and no setter
//   Hand           the class writes getter and setter itself
//   Owned          a sub-object the class owns (Type is its class; the class's
//                  constructor creates it): the getter returns it, the setter copies the
//                  given object's settings into it
//   OwnedReadOnly  an owned sub-object without a setter
// Copy: Copied (Assign copies it; a sub-object through its own Assign) or Kept.

#include <algorithm>
#include <memory>
#include <type_traits>

// Small values go by value, the rest (strings, images) by const reference.
template <typename T>
using TInkoryOptionArg = std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 16, T, const T&>;

template <typename T> void CopyOptionField(T& ATarget, const T& ASource)
{
    ATarget = ASource;
}

template <typename T> void CopyOptionField(std::unique_ptr<T>& ATarget, const std::unique_ptr<T>& ASource)
{
    ATarget->Assign(ASource.get());
}

// Hands an owner's change handler to a sub-object that has a change event of its own.
template <typename T, typename THandler> void RelayOptionChange(std::unique_ptr<T>& ASubObject, const THandler& AValue)
{
    if constexpr (requires { ASubObject->OnChange = AValue; })
        ASubObject->OnChange = AValue;
}

// clang-format off

#define INKORY_OPTION_ACCESSORS(Fields) Fields(INKORY_OPTION_ACCESSOR)
#define INKORY_OPTION_ACCESSOR(Kind, Copy, Type, Name, ...) INKORY_OPTION_ACCESSOR_##Kind(Type, Name)

#define INKORY_OPTION_GETTER(Type, Name) \
    TInkoryOptionArg<Type> Name() const { return F##Name; }
#define INKORY_OPTION_ACCESSOR_Plain(Type, Name) \
    INKORY_OPTION_GETTER(Type, Name) \
    void Set##Name(TInkoryOptionArg<Type> AValue) { F##Name = AValue; }
#define INKORY_OPTION_ACCESSOR_Notify(Type, Name) \
    INKORY_OPTION_GETTER(Type, Name) \
    void Set##Name(TInkoryOptionArg<Type> AValue) { if (StoreChanged(F##Name, AValue)) DoChange(); }
#define INKORY_OPTION_ACCESSOR_NonNegative(Type, Name) \
    INKORY_OPTION_GETTER(Type, Name) \
    void Set##Name(Type AValue) { if (StoreChanged(F##Name, std::max(Type(0), AValue))) DoChange(); }
#define INKORY_OPTION_ACCESSOR_Always(Type, Name) \
    INKORY_OPTION_GETTER(Type, Name) \
    void Set##Name(TInkoryOptionArg<Type> AValue) { F##Name = AValue; DoChange(); }
#define INKORY_OPTION_ACCESSOR_Custom(Type, Name) \
    INKORY_OPTION_GETTER(Type, Name) \
    void Set##Name(TInkoryOptionArg<Type> AValue);
#define INKORY_OPTION_ACCESSOR_ReadOnly(Type, Name) INKORY_OPTION_GETTER(Type, Name)
#define INKORY_OPTION_ACCESSOR_Hand(Type, Name)
#define INKORY_OPTION_ACCESSOR_Owned(Type, Name) \
    Type* Name() const { return F##Name.get(); } \
    void Set##Name(Type* AValue) { F##Name->Assign(AValue); }
#define INKORY_OPTION_ACCESSOR_OwnedReadOnly(Type, Name) \
    Type* Name() const { return F##Name.get(); }

#define INKORY_OPTION_FIELDS(Class, Fields) \
    Fields(INKORY_OPTION_FIELD) \
    void CopyFields(const Class& ASource) { Fields(INKORY_OPTION_COPY) }
#define INKORY_OPTION_FIELD(Kind, Copy, Type, Name, ...) INKORY_OPTION_STORAGE_##Kind(Type) F##Name { __VA_ARGS__ };
#define INKORY_OPTION_STORAGE_Plain(Type) Type
#define INKORY_OPTION_STORAGE_Notify(Type) Type
#define INKORY_OPTION_STORAGE_NonNegative(Type) Type
#define INKORY_OPTION_STORAGE_Always(Type) Type
#define INKORY_OPTION_STORAGE_Custom(Type) Type
#define INKORY_OPTION_STORAGE_ReadOnly(Type) Type
#define INKORY_OPTION_STORAGE_Hand(Type) Type
#define INKORY_OPTION_STORAGE_Owned(Type) std::unique_ptr<Type>
#define INKORY_OPTION_STORAGE_OwnedReadOnly(Type) std::unique_ptr<Type>

#define INKORY_OPTION_COPY(Kind, Copy, Type, Name, ...) INKORY_OPTION_COPY_##Copy(Name)
#define INKORY_OPTION_COPY_Copied(Name) CopyOptionField(F##Name, ASource.F##Name);
#define INKORY_OPTION_COPY_Kept(Name)

// Assign from an object of the same class (anything else goes to TPersistent, which
// refuses it): copies the Copied fields, then notifies once with DoChange() or, for the
// _QUIET form, not at all. For the class's .cpp file.
#define INKORY_OPTION_ASSIGN_THEN(Class, Then) \
    void Class::Assign(TPersistent* ASource) \
    { \
        auto* source = dynamic_cast<Class*>(ASource); \
        if (!source) \
            return TPersistent::Assign(ASource); \
        CopyFields(*source); \
        Then \
    }
#define INKORY_OPTION_ASSIGN(Class) INKORY_OPTION_ASSIGN_THEN(Class, DoChange();)
#define INKORY_OPTION_ASSIGN_QUIET(Class) INKORY_OPTION_ASSIGN_THEN(Class, )

// SetOnChange of a class that keeps its handler in FOnChange and hands it to every owned
// sub-object with a change event. For the class's .cpp file.
#define INKORY_OPTION_SET_ON_CHANGE(Class, Fields) \
    void Class::SetOnChange(const TNotifyEvent& AValue) \
    { \
        FOnChange = AValue; \
        Fields(INKORY_OPTION_RELAY) \
    }
#define INKORY_OPTION_RELAY(Kind, Copy, Type, Name, ...) INKORY_OPTION_RELAY_##Kind(Name)
#define INKORY_OPTION_RELAY_Plain(Name)
#define INKORY_OPTION_RELAY_Notify(Name)
#define INKORY_OPTION_RELAY_NonNegative(Name)
#define INKORY_OPTION_RELAY_Always(Name)
#define INKORY_OPTION_RELAY_Custom(Name)
#define INKORY_OPTION_RELAY_ReadOnly(Name)
#define INKORY_OPTION_RELAY_Hand(Name)
#define INKORY_OPTION_RELAY_Owned(Name) RelayOptionChange(F##Name, AValue);
#define INKORY_OPTION_RELAY_OwnedReadOnly(Name) RelayOptionChange(F##Name, AValue);

// clang-format on
