#pragma once

#include <QByteArray>

#include <cstddef>

// Finds one needle in texts, as memmem does; 32 places a step where the processor has
// AVX2, which the library's search does not use, testing first the needle's two bytes
// that are rarest in text.
class TFindBytes {
public:
    explicit TFindBytes(QByteArray ANeedle);

    // The first place of the needle in AData, else null.
    const char* Find(const char* AData, std::size_t ASize) const;

private:
    QByteArray FNeedle;
    std::size_t FFirstAt = 0;
    std::size_t FSecondAt = 1;
};
