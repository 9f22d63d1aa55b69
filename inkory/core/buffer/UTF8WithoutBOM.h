#pragma once

#include "platform/encoding/Encoding.h"

// UTF-8 whose preamble is empty: a file loaded without a mark is saved without one.
class TUTF8WithoutBOM : public TUTF8Encoding {
public:
    QByteArray GetPreamble() const override { return {}; }
};

// The shared instance, made on first use from any thread; callers never free it.
TUTF8WithoutBOM* UTF8WithoutBOM();
