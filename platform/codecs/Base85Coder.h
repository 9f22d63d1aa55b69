#pragma once

#include "platform/codecs/BaseNCoder.h"

// Ascii85 without the "<~" and "~>" markers: every four bytes, read as a big-endian
// 32-bit number, become five digits of base 85 written as "!" (0) to "u" (84); four zero
// bytes become "z". A last group of n < 4 bytes is filled with zero bytes and written as
// its first n + 1 digits, no padding. Decoding fills a short last group with "u".
class TBase85Coder : public TBaseNCoder {
public:
    QString Encode(const QByteArray& ABytes) const override;
    QByteArray Decode(QStringView AText) const override;
};
