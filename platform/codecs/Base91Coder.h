#pragma once

#include "platform/codecs/BaseNCoder.h"

// basE91: the bytes, least significant bit first, are taken 13 bits at a time (14 when
// the 13-bit value is 88 or less) and each value is written as two characters, value
// mod 91 then value div 91, of the alphabet "A".."Z", "a".."z", "0".."9" and
// !#$%&()*+,./:;<=>?@[]^_`{|}~" ; the last bits take one or two characters. No padding.
class TBase91Coder : public TBaseNCoder {
public:
    QString Encode(const QByteArray& ABytes) const override;
    QByteArray Decode(QStringView AText) const override;
};
