#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <utility>

// A method pointer as handler chains keep it: the object, the identity of the
// member function, and a callable bound to both. Two methods are equal when object
// and member are equal, so that a handler can be removed by naming it again
// (std::function alone cannot be compared).
template <typename... Args> class TMethod {
public:
    TMethod() = default;

    template <typename C>
    TMethod(C* AObject, void (C::*AMember)(Args...))
        : FData(AObject)
        , FInvoke([AObject, AMember](Args... AArgs) { (AObject->*AMember)(std::forward<Args>(AArgs)...); })
    {
        static_assert(sizeof(AMember) <= sizeof(FCode), "member function pointer too large");
        std::memcpy(FCode.data(), &AMember, sizeof(AMember));
    }

    // Any callable; ACode names it (for example the address of a function or of a
    // static tag) so that the same pair can be found again.
    TMethod(const void* AData, const void* ACode, std::function<void(Args...)> AInvoke)
        : FData(AData)
        , FInvoke(std::move(AInvoke))
    {
        std::memcpy(FCode.data(), &ACode, sizeof(ACode));
    }

    const void* Data() const { return FData; }
    explicit operator bool() const { return bool(FInvoke); }
    void operator()(Args... AArgs) const { FInvoke(std::forward<Args>(AArgs)...); }

    bool operator==(const TMethod& AOther) const { return FData == AOther.FData && FCode == AOther.FCode; }

private:
    const void* FData = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> FCode {};
    std::function<void(Args...)> FInvoke;
};
