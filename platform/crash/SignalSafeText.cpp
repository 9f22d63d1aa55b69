/*
 * Builds text in a fixed buffer and sends it out with plain write calls. The number methods format
 * into a small local array and hand it to Add, which alone checks the room left. A separate
 * function reads the interrupted program counter.
 */
#include "platform/crash/SignalSafeText.h"

#include <ucontext.h>
#include <unistd.h>

TSignalSafeText& TSignalSafeText::Add(const char* AText)
{
    // One byte stays reserved for the terminator, so at most 4095 characters are held; a null
    // AText adds nothing.
    while (AText && *AText && FLength + 1 < sizeof FText)
        FText[FLength++] = *AText++;
    FText[FLength] = 0;
    return *this;
}

TSignalSafeText& TSignalSafeText::AddNumber(long long AValue)
{
    char digits[24];
    int count = 0;
    const bool negative = AValue < 0;
    // Negating as unsigned also works for the smallest long long, whose magnitude no signed long
    // long can hold.
    unsigned long long value = negative ? 0ULL - static_cast<unsigned long long>(AValue) : AValue;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    if (negative)
        digits[count++] = '-';
    char text[24];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = 0;
    return Add(text);
}

TSignalSafeText& TSignalSafeText::AddHex(quintptr AValue)
{
    char text[2 + 2 * sizeof(quintptr) + 1] = "0x";
    int count = 2;
    bool started = false;
    for (int shift = int(8 * sizeof(quintptr)) - 4; shift >= 0; shift -= 4) {
        const int digit = int((AValue >> shift) & 0xf);
        // Leading zeros are skipped, but the digit at shift 0 is written regardless, so 0 gives
        // "0x0".
        if (!digit && !started && shift)
            continue;
        started = true;
        text[count++] = "0123456789abcdef"[digit];
    }
    text[count] = 0;
    return Add(text);
}

void TSignalSafeText::WriteTo(int AFd) const
{
    size_t done = 0;
    while (done < FLength) {
        const ssize_t written = write(AFd, FText + done, FLength - done);
        if (written <= 0)
            return;
        done += size_t(written);
    }
}

quintptr InterruptedProgramCounter(const void* AContext)
{
    if (!AContext)
        return 0;
    const auto* context = static_cast<const ucontext_t*>(AContext);
#if defined(__x86_64__)
    return quintptr(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return quintptr(context->uc_mcontext.pc);
#else
    Q_UNUSED(context);
    return 0;
#endif
}
