#pragma once

#include <QtGlobal>

#include <cstddef>

// Text put together inside a signal handler: a fixed buffer, no allocation, no locale.
// What does not fit is cut off.
class TSignalSafeText {
public:
    TSignalSafeText& Add(const char* AText);
    TSignalSafeText& AddNumber(long long AValue);
    TSignalSafeText& AddHex(quintptr AValue); // "0x" and lower-case digits
    const char* Text() const { return FText; }
    size_t Length() const { return FLength; }
    void WriteTo(int AFd) const;

private:
    char FText[4096] = {};
    size_t FLength = 0;
};

// The program counter of the code a signal interrupted, from the handler's context
// argument; 0 where the processor is not known here.
quintptr InterruptedProgramCounter(const void* AContext);
