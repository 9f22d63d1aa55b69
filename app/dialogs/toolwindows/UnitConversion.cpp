#include "app/dialogs/toolwindows/UnitConversion.h"

#include "app/foundation/utils/Utils.h"
#include "platform/runtime/Exception.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct TUnit {
    const char* Key;
    double Factor; // base units per one of this unit
};

// Base unit: the meter. Exact by the international yard and pound agreement (1959) for the
// inch-based units; the astronomical unit by IAU 2012 Resolution B2; the light year as
// c x Julian year (IAU); the parsec as 648000/pi au (IAU 2015 Resolution B2).
const std::vector<TUnit> Distance = {
    { "Micromicrons", 1e-12 }, { "Angstroms", 1e-10 }, { "Millimicrons", 1e-9 }, { "Microns", 1e-6 },
    { "Millimeters", 1e-3 }, { "Centimeters", 1e-2 }, { "Decimeters", 1e-1 }, { "Meters", 1 }, { "Decameters", 1e1 },
    { "Hectometers", 1e2 }, { "Kilometers", 1e3 }, { "Megameters", 1e6 }, { "Gigameters", 1e9 }, { "Inches", 0.0254 },
    { "Feet", 0.3048 }, { "Yards", 0.9144 }, { "Miles", 1609.344 },
    { "NauticalMiles", 1852 }, // International Hydrographic Conference, 1929
    { "AstronomicalUnits", 149597870700.0 }, { "LightYears", 9460730472580800.0 },
    { "Parsecs", 149597870700.0 * 648000.0 / 3.14159265358979323846 }, { "Cubits", 0.4572 }, // 18 inches
    { "Fathoms", 1.8288 }, // 6 feet
    { "Furlongs", 201.168 }, // 660 feet
    { "Hands", 0.1016 }, // 4 inches
    { "Paces", 0.762 }, // 30 inches
    { "Rods", 5.0292 }, // 16.5 feet
    { "Chains", 20.1168 }, // 66 feet (Gunter's chain)
    { "Links", 0.201168 }, // a hundredth of a chain
    { "Picas", 0.0254 / 6 }, // the PostScript pica, 1/6 inch
    { "Points", 0.0254 / 72 }, // the PostScript point, 1/72 inch
};

// Base unit: the square meter; the survey units from the international foot.
const std::vector<TUnit> Area = {
    { "SquareMillimeters", 1e-6 },
    { "SquareCentimeters", 1e-4 },
    { "SquareDecimeters", 1e-2 },
    { "SquareMeters", 1 },
    { "SquareDecameters", 1e2 },
    { "SquareHectometers", 1e4 },
    { "SquareKilometers", 1e6 },
    { "SquareInches", 0.00064516 },
    { "SquareFeet", 0.09290304 },
    { "SquareYards", 0.83612736 },
    { "SquareMiles", 2589988.110336 },
    { "Acres", 4046.8564224 }, // 43,560 square feet
    { "Centares", 1 },
    { "Ares", 1e2 },
    { "Hectares", 1e4 },
    { "SquareRods", 25.29285264 },
};

// Base unit: the cubic meter. US liquid and dry measures from the wine gallon (231 cubic
// inches) and the Winchester bushel (2150.42 cubic inches), NIST Handbook 44 appendix C;
// imperial measures from the gallon of 4.54609 liters (Weights and Measures Act 1985).
constexpr double CubicInch = 0.0254 * 0.0254 * 0.0254;
constexpr double CubicFoot = 1728 * CubicInch;
constexpr double USGallon = 231 * CubicInch;
constexpr double USBushel = 2150.42 * CubicInch;
constexpr double UKGallon = 4.54609e-3;
const std::vector<TUnit> Volume = {
    { "CubicMillimeters", 1e-9 },
    { "CubicCentimeters", 1e-6 },
    { "CubicDecimeters", 1e-3 },
    { "CubicMeters", 1 },
    { "CubicDecameters", 1e3 },
    { "CubicHectometers", 1e6 },
    { "CubicKilometers", 1e9 },
    { "CubicInches", CubicInch },
    { "CubicFeet", CubicFoot },
    { "CubicYards", 27 * CubicFoot },
    { "CubicMiles", 1609.344 * 1609.344 * 1609.344 },
    { "MilliLiters", 1e-6 },
    { "CentiLiters", 1e-5 },
    { "DeciLiters", 1e-4 },
    { "Liters", 1e-3 },
    { "DecaLiters", 1e-2 },
    { "HectoLiters", 1e-1 },
    { "KiloLiters", 1 },
    { "AcreFeet", 43560 * CubicFoot },
    { "AcreInches", 43560 * CubicFoot / 12 },
    { "Cords", 128 * CubicFoot },
    { "CordFeet", 16 * CubicFoot },
    { "Decisteres", 0.1 },
    { "Steres", 1 },
    { "Decasteres", 10 },
    { "FluidGallons", USGallon },
    { "FluidQuarts", USGallon / 4 },
    { "FluidPints", USGallon / 8 },
    { "FluidCups", USGallon / 16 },
    { "FluidGills", USGallon / 32 },
    { "FluidOunces", USGallon / 128 },
    { "FluidTablespoons", USGallon / 256 },
    { "FluidTeaspoons", USGallon / 768 },
    { "DryGallons", USBushel / 8 },
    { "DryQuarts", USBushel / 32 },
    { "DryPints", USBushel / 64 },
    { "DryPecks", USBushel / 4 },
    { "DryBuckets", USBushel / 2 }, // two pecks
    { "DryBushels", USBushel },
    { "UKGallons", UKGallon },
    { "UKPottle", UKGallon / 2 },
    { "UKQuarts", UKGallon / 4 },
    { "UKPints", UKGallon / 8 },
    { "UKGill", UKGallon / 32 },
    { "UKOunces", UKGallon / 160 },
    { "UKPecks", UKGallon * 2 },
    { "UKBuckets", UKGallon * 4 },
    { "UKBushels", UKGallon * 8 },
};

// Base unit: the kilogram; the avoirdupois pound of 0.45359237 kg (1959 agreement).
constexpr double Pound = 0.45359237;
const std::vector<TUnit> Mass = {
    { "Nanograms", 1e-12 },
    { "Micrograms", 1e-9 },
    { "Milligrams", 1e-6 },
    { "Centigrams", 1e-5 },
    { "Decigrams", 1e-4 },
    { "Grams", 1e-3 },
    { "Decagrams", 1e-2 },
    { "Hectograms", 1e-1 },
    { "Kilograms", 1 },
    { "MetricTons", 1e3 },
    { "Drams", Pound / 256 },
    { "Grains", Pound / 7000 },
    { "Tons", Pound * 2000 }, // the short ton
    { "LongTons", Pound * 2240 },
    { "Ounces", Pound / 16 },
    { "Pounds", Pound },
    { "Stones", Pound * 14 },
};

// Base unit: the day. A year is the Gregorian mean year of 365.2425 days, a month its
// twelfth. Date serials count days from 1899-12-30 (so they convert like days); the Julian
// date of that midnight is 2415018.5 and the modified Julian date is JD - 2400000.5.
constexpr double Year = 365.2425;
constexpr double JulianDateOfSerialZero = 2415018.5;
constexpr double ModifiedJulianOffset = 2400000.5;
const std::vector<TUnit> Time = {
    { "MilliSeconds", 1.0 / 86400000 },
    { "Seconds", 1.0 / 86400 },
    { "Minutes", 1.0 / 1440 },
    { "Hours", 1.0 / 24 },
    { "Days", 1 },
    { "Weeks", 7 },
    { "Fortnights", 14 },
    { "Months", Year / 12 },
    { "Years", Year },
    { "Decades", Year * 10 },
    { "Centuries", Year * 100 },
    { "Millennia", Year * 1000 },
    { "DateTime", 1 },
    { "JulianDate", 1 },
    { "ModifiedJulianDate", 1 },
};

const std::vector<TUnit> Temperature
    = { { "Celsius", 1 }, { "Kelvin", 1 }, { "Fahrenheit", 1 }, { "Rankine", 1 }, { "Reaumur", 1 } };
const std::vector<TUnit> Numerals = { { "Binary", 1 }, { "Decimal", 1 }, { "Hexadecimal", 1 } };
const std::vector<TUnit> Speed = { { "CentimeterPerSecond", 1 }, { "FootPerHour", 1 }, { "FootPerSecond", 1 },
    { "KilometerPerHour", 1 }, { "Knot", 1 }, { "Mach", 1 }, { "MeterPerSecond", 1 }, { "MilePerHour", 1 } };

const std::vector<TUnit>& Units(TConvertKind AKind)
{
    switch (AKind) {
    case ckDistance:
        return Distance;
    case ckArea:
        return Area;
    case ckVolume:
        return Volume;
    case ckMass:
        return Mass;
    case ckNumeralSystem:
        return Numerals;
    case ckSpeed:
        return Speed;
    case ckTemperature:
        return Temperature;
    case ckTime:
        break;
    }
    return Time;
}

// The speed table as the window has always had it: multiply, divide, or copy.
struct TSpeedStep {
    char Op; // '*', '/' or '='
    double Value;
};
const TSpeedStep SpeedTable[8][8] = {
    { { '=', 0 }, { '*', 118.1102364 }, { '*', 0.032808399 }, { '*', 0.036 }, { '*', 0.019438445 },
        { '*', 0.000030184123 }, { '*', 0.01 }, { '*', 0.022369363 } },
    { { '/', 118.1102364 }, { '=', 0 }, { '/', 3600 }, { '/', 3281 }, { '/', 6076 }, { '/', 3912992.28 },
        { '/', 11810 }, { '/', 5280 } },
    { { '/', 0.032808399 }, { '*', 3600 }, { '=', 0 }, { '*', 1.09728 }, { '*', 0.5924838 }, { '*', 0.00092001207 },
        { '*', 0.3048 }, { '*', 0.68181818 } },
    { { '/', 0.036 }, { '*', 3281 }, { '*', 0.91134442 }, { '=', 0 }, { '*', 0.5399568 }, { '*', 0.00083844787 },
        { '/', 3.6 }, { '*', 0.62137119 } },
    { { '/', 0.019438445 }, { '*', 6076 }, { '*', 1.6878099 }, { '*', 1.852 }, { '=', 0 }, { '*', 0.0015528054 },
        { '*', 0.51444444 }, { '*', 1.1507794 } },
    { { '*', 33130 }, { '*', 3912992.28 }, { '*', 1086.9423 }, { '*', 1192.68 }, { '*', 643.99568 }, { '=', 0 },
        { '*', 331.3 }, { '*', 741.09699 } },
    { { '/', 0.01 }, { '*', 11810 }, { '*', 3.2808399 }, { '*', 3.6 }, { '*', 1.9438445 }, { '*', 0.0030184123 },
        { '=', 0 }, { '*', 2.2369363 } },
    { { '/', 0.022369363 }, { '*', 5280 }, { '*', 1.4666667 }, { '*', 1.609344 }, { '*', 0.86897624 },
        { '*', 0.001349351 }, { '*', 0.44704 }, { '=', 0 } },
};

double ToCelsius(int AUnit, double AValue)
{
    switch (AUnit) {
    case 1:
        return AValue - 273.15;
    case 2:
        return (AValue - 32) * 5 / 9;
    case 3:
        return AValue * 5 / 9 - 273.15;
    case 4:
        return AValue * 1.25;
    default:
        return AValue;
    }
}

double FromCelsius(int AUnit, double AValue)
{
    switch (AUnit) {
    case 1:
        return AValue + 273.15;
    case 2:
        return AValue * 9 / 5 + 32;
    case 3:
        return (AValue + 273.15) * 9 / 5;
    case 4:
        return AValue * 0.8;
    default:
        return AValue;
    }
}

// Days for the time family, where the three date units are points in time.
double TimeToDays(int AUnit, double AValue)
{
    const QLatin1String key(Time[AUnit].Key);
    if (key == QLatin1String("JulianDate"))
        return AValue - JulianDateOfSerialZero;
    if (key == QLatin1String("ModifiedJulianDate"))
        return AValue + ModifiedJulianOffset - JulianDateOfSerialZero;
    return AValue * Time[AUnit].Factor;
}

double DaysToTime(int AUnit, double ADays)
{
    const QLatin1String key(Time[AUnit].Key);
    if (key == QLatin1String("JulianDate"))
        return ADays + JulianDateOfSerialZero;
    if (key == QLatin1String("ModifiedJulianDate"))
        return ADays + JulianDateOfSerialZero - ModifiedJulianOffset;
    return ADays / Time[AUnit].Factor;
}

bool ConvertNumeral(int AFrom, int ATo, const QString& AValue, QString& AResult)
{
    enum { Binary, Decimal, Hexadecimal };
    const QString value = AValue.trimmed();
    bool ok = true;
    if (AFrom == ATo)
        AResult = AValue;
    else if (AFrom == Binary && ATo == Decimal)
        AResult = QString::number(BinaryToInt(value)); // raises when too large
    else if (AFrom == Binary && ATo == Hexadecimal)
        AResult = BinaryToHex(value);
    else if (AFrom == Decimal && ATo == Binary) {
        const int number = value.toInt(&ok);
        if (ok)
            AResult = IntToBinary(number, int(value.size()) * 4);
    } else if (AFrom == Decimal && ATo == Hexadecimal) {
        const int number = value.toInt(&ok);
        if (ok)
            AResult = QString::number(uint(number), 16).toUpper().rightJustified(2, u'0');
    } else if (AFrom == Hexadecimal && ATo == Binary) {
        AResult = HexToBinary(value);
        while (AResult.size() > 1 && AResult.startsWith(u'0'))
            AResult.remove(0, 1);
    } else if (AFrom == Hexadecimal && ATo == Decimal) {
        const int number = value.toInt(&ok, 16);
        if (ok)
            AResult = QString::number(number);
    } else
        ok = false;
    return ok;
}

// Plain digits over a wide range ("1000000", "0.0254"); exponents only far out, where
// digits would run long. No group separators: the text must read back as typed.
// Fifteen significant digits, as the conversions are exact to about that: 3 feet are 36
// inches, not 36.00000000000001.
QString FormatNumber(double AValue, QLocale ALocale)
{
    AValue = QString::number(AValue, 'g', 15).toDouble();
    ALocale.setNumberOptions(ALocale.numberOptions() | QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(AValue);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    return ALocale.toString(AValue, plain ? 'f' : 'e', QLocale::FloatingPointShortest);
}

} // namespace

QStringList ConvertKindKeys()
{
    return { QStringLiteral("Distance"), QStringLiteral("Area"), QStringLiteral("Volume"), QStringLiteral("Mass"),
        QStringLiteral("NumeralSystem"), QStringLiteral("Speed"), QStringLiteral("Temperature"),
        QStringLiteral("Time") };
}

QStringList ConvertUnitKeys(TConvertKind AKind)
{
    QStringList keys;
    for (const TUnit& unit : Units(AKind))
        keys.append(QLatin1String(unit.Key));
    return keys;
}

bool ConvertUnits(
    TConvertKind AKind, int AFrom, int ATo, const QString& AValue, const QLocale& ALocale, QString& AResult)
{
    const std::vector<TUnit>& units = Units(AKind);
    if (AFrom < 0 || ATo < 0 || AFrom >= int(units.size()) || ATo >= int(units.size()))
        return false;
    try {
        if (AKind == ckNumeralSystem)
            return ConvertNumeral(AFrom, ATo, AValue, AResult);
    } catch (const Exception&) {
        return false;
    }
    bool ok = false;
    const double value = ALocale.toDouble(AValue.trimmed(), &ok);
    if (!ok)
        return false;
    double result;
    switch (AKind) {
    case ckSpeed: {
        const TSpeedStep step = SpeedTable[AFrom][ATo];
        result = step.Op == '*' ? value * step.Value : step.Op == '/' ? value / step.Value : value;
        break;
    }
    case ckTemperature:
        result = FromCelsius(ATo, ToCelsius(AFrom, value));
        break;
    case ckTime:
        result = DaysToTime(ATo, TimeToDays(AFrom, value));
        break;
    default:
        result = value * units[size_t(AFrom)].Factor / units[size_t(ATo)].Factor;
        break;
    }
    if (!std::isfinite(result))
        return false;
    AResult = FormatNumber(result, ALocale);
    return true;
}
