#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A set of enumeration members, one bit per ordinal, as stored and compared by the
// option objects. N is the number of ordinals the set can hold (a multiple of 64 is
// not required). Ordinals outside [0, N) are ignored by Include and never contained.
template <typename E, int N = 64>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds enumeration members");
    static constexpr int Words = (N + 63) / 64;

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> AMembers)
    {
        for (E m : AMembers)
            Include(m);
    }

    static constexpr TSet FromBits(std::uint64_t ABits)
    {
        TSet result;
        result.FBits[0] = ABits;
        return result;
    }
    // The low 64 ordinals as an integer (ordinal 0 = bit 0), as a set is stored.
    constexpr std::uint64_t ToBits() const { return FBits[0]; }

    constexpr bool Contains(E AMember) const
    {
        const int i = Ordinal(AMember);
        return i >= 0 && i < N && (FBits[i / 64] >> (i % 64)) & 1u;
    }
    constexpr TSet& Include(E AMember)
    {
        const int i = Ordinal(AMember);
        if (i >= 0 && i < N)
            FBits[i / 64] |= std::uint64_t(1) << (i % 64);
        return *this;
    }
    constexpr TSet& Exclude(E AMember)
    {
        const int i = Ordinal(AMember);
        if (i >= 0 && i < N)
            FBits[i / 64] &= ~(std::uint64_t(1) << (i % 64));
        return *this;
    }
    constexpr void Set(E AMember, bool AValue) { AValue ? Include(AMember) : Exclude(AMember); }
    constexpr void Clear() { FBits = {}; }

    constexpr bool Empty() const
    {
        for (auto w : FBits)
            if (w)
                return false;
        return true;
    }
    constexpr int Count() const
    {
        int n = 0;
        for (auto w : FBits)
            n += __builtin_popcountll(w);
        return n;
    }

    constexpr TSet operator+(const TSet& AOther) const { return Combine(AOther, [](auto a, auto b) { return a | b; }); }
    constexpr TSet operator-(const TSet& AOther) const { return Combine(AOther, [](auto a, auto b) { return a & ~b; }); }
    constexpr TSet operator*(const TSet& AOther) const { return Combine(AOther, [](auto a, auto b) { return a & b; }); }
    constexpr TSet& operator+=(const TSet& AOther) { return *this = *this + AOther; }
    constexpr TSet& operator-=(const TSet& AOther) { return *this = *this - AOther; }
    constexpr TSet& operator*=(const TSet& AOther) { return *this = *this * AOther; }
    constexpr TSet operator+(E AMember) const { return TSet(*this).Include(AMember); }
    constexpr TSet operator-(E AMember) const { return TSet(*this).Exclude(AMember); }
    constexpr TSet& operator+=(E AMember) { return Include(AMember); }
    constexpr TSet& operator-=(E AMember) { return Exclude(AMember); }
    constexpr bool operator==(const TSet&) const = default;

    // True when every member of this set is also in AOther (Pascal's "<=").
    constexpr bool IsSubsetOf(const TSet& AOther) const { return (*this - AOther).Empty(); }

private:
    static constexpr int Ordinal(E AMember) { return static_cast<int>(AMember); }

    template <typename F>
    constexpr TSet Combine(const TSet& AOther, F AOp) const
    {
        TSet result;
        for (int i = 0; i < Words; ++i)
            result.FBits[i] = AOp(FBits[i], AOther.FBits[i]);
        return result;
    }

    std::array<std::uint64_t, Words> FBits {};
};
