#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

// The conversions of the unit conversion window, without the window: eight kinds of
// units, each unit named by its language-module key.

enum TConvertKind : std::uint8_t {
    ckDistance,
    ckArea,
    ckVolume,
    ckMass,
    ckNumeralSystem,
    ckSpeed,
    ckTemperature,
    ckTime
};

QStringList ConvertKindKeys(); // in list order
QStringList ConvertUnitKeys(TConvertKind AKind); // in list order

// Converts AValue from the unit at AFrom to the unit at ATo (list indexes). Numbers are
// read and written in ALocale's format, written in the shortest form that reads back to
// the same double. False for anything that cannot be converted: the window shows "###".
bool ConvertUnits(
    TConvertKind AKind, int AFrom, int ATo, const QString& AValue, const QLocale& ALocale, QString& AResult);
