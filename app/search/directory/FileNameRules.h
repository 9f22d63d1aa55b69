#pragma once

#include <QString>

// Why a new name for an entry is refused; nrValid when it may be used.
enum TNameRefusal : unsigned char { nrValid, nrEmpty, nrInvalid, nrExists };

// A new name must stay a plain name in its folder: no "/" or NUL anywhere, not "." or
// "..", and not beginning with one of the characters the trees have always refused.
bool IsValidNewName(const QString& AName);

// Longest name the in-place editors accept.
constexpr int MaxNewNameLength = 254;
