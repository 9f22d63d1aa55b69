#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// UTF-8 that carries any UTF-16 text: a surrogate without its partner is written as the
// three bytes of its own code (ED A0..BF xx) instead of being replaced, and read back
// as that code unit. Well-formed text gives exactly the bytes of standard UTF-8.
// Bytes that are not UTF-8 at all read as U+FFFD, one per byte.
QByteArray ToLooseUtf8(QStringView AText);
QString FromLooseUtf8(const QByteArray& ABytes);
