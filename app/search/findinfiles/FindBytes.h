#pragma once

#include <cstddef>

// The first place of ANeedle in AData, else null, as memmem finds it; 32 places a step
// where the processor has AVX2, which the library's search does not use.
const char* FindBytes(const char* AData, std::size_t ASize, const char* ANeedle, std::size_t ANeedleSize);
