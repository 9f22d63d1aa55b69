/*
 * Tests the unit converter through its key lists and through conversions of text to text. The
 * Convert helper turns unit names into the list positions ConvertUnits expects and reports a
 * failure as "###", so good and bad cases can both be compared as strings. Exact results also fix
 * the output format, results with long fractions are compared within a tolerance, and the last
 * test covers bad input and German number format.
 */
#include "app/dialogs/toolwindows/UnitConversion.h"

#include <gtest/gtest.h>

namespace {

// An unknown unit name gives index -1 from indexOf, which is passed on as it is; "Nowhere" below
// relies on ConvertUnits refusing it.
QString Convert(TConvertKind AKind, const char* AFrom, const char* ATo, const QString& AValue,
    const QLocale& ALocale = QLocale::c())
{
    const QStringList units = ConvertUnitKeys(AKind);
    QString result;
    if (!ConvertUnits(AKind, int(units.indexOf(QLatin1String(AFrom))), int(units.indexOf(QLatin1String(ATo))), AValue,
            ALocale, result))
        return QStringLiteral("###");
    return result;
}

double Number(const QString& AText)
{
    // Reads the C locale's format, which is also Convert's default. A failed conversion ("###")
    // reads as 0 and so misses the nonzero values expected below.
    return AText.toDouble();
}

} // namespace

TEST(UnitConversion, ListsKeepTheirOrder)
{
    // ConvertUnits takes positions, so the order of the lists matters as well as their content.
    EXPECT_EQ(ConvertKindKeys().size(), 8);
    const struct {
        TConvertKind Kind;
        int Count;
        const char* First;
        const char* Last;
    } cases[] = { { ckDistance, 31, "Micromicrons", "Points" }, { ckArea, 16, "SquareMillimeters", "SquareRods" },
        { ckVolume, 48, "CubicMillimeters", "UKBushels" }, { ckMass, 17, "Nanograms", "Stones" },
        { ckNumeralSystem, 3, "Binary", "Hexadecimal" }, { ckSpeed, 8, "CentimeterPerSecond", "MilePerHour" },
        { ckTemperature, 5, "Celsius", "Reaumur" }, { ckTime, 15, "MilliSeconds", "ModifiedJulianDate" } };
    for (const auto& c : cases) {
        const QStringList units = ConvertUnitKeys(c.Kind);
        EXPECT_EQ(units.size(), c.Count) << c.First;
        // value() gives an empty string when the index is out of range, so an empty list fails the
        // check instead of stopping the program.
        EXPECT_EQ(units.value(0), QLatin1String(c.First));
        EXPECT_EQ(units.value(units.size() - 1), QLatin1String(c.Last));
    }
}

TEST(UnitConversion, ExactResults)
{
    // Compared as text, so trailing zeros and padding count. From decimal, 5 becomes "05" and 10
    // becomes eight binary digits, while hexadecimal "0A" gives "1010" without padding. The date
    // cases hang together: DateTime 0 is modified Julian day 15018, so day 51544 is 51544 - 15018
    // = 36526. For temperature, 100 Celsius is 100 * 9 / 5 + 32 = 212 Fahrenheit.
    const struct {
        TConvertKind Kind;
        const char* From;
        const char* To;
        const char* Value;
        const char* Result;
    } cases[] = {
        { ckDistance, "Miles", "Kilometers", "1", "1.609344" }, { ckDistance, "Feet", "Inches", "3", "36" },
        { ckDistance, "Kilometers", "Meters", "1000", "1000000" }, { ckDistance, "Meters", "Meters", "2.5", "2.5" },
        { ckArea, "Hectares", "SquareMeters", "1", "10000" }, { ckArea, "SquareFeet", "SquareInches", "1", "144" },
        { ckVolume, "Liters", "MilliLiters", "1.5", "1500" }, { ckVolume, "FluidGallons", "FluidQuarts", "1", "4" },
        { ckVolume, "UKGallons", "UKPints", "1", "8" }, { ckMass, "Pounds", "Ounces", "1", "16" },
        { ckMass, "Stones", "Pounds", "2", "28" }, { ckMass, "Kilograms", "Grams", "0.25", "250" },
        { ckTemperature, "Celsius", "Fahrenheit", "100", "212" },
        { ckTemperature, "Fahrenheit", "Celsius", "-40", "-40" }, { ckTemperature, "Celsius", "Kelvin", "0", "273.15" },
        { ckTemperature, "Reaumur", "Celsius", "80", "100" }, { ckTime, "Hours", "Minutes", "2", "120" },
        { ckTime, "Weeks", "Days", "2", "14" }, { ckTime, "DateTime", "JulianDate", "0", "2415018.5" }, // 1899-12-30
        { ckTime, "DateTime", "ModifiedJulianDate", "0", "15018" },
        { ckTime, "ModifiedJulianDate", "DateTime", "51544", "36526" }, // 2000-01-01
        { ckSpeed, "Knot", "KilometerPerHour", "1", "1.852" },
        { ckSpeed, "KilometerPerHour", "MeterPerSecond", "36", "10" },
        { ckSpeed, "MeterPerSecond", "MeterPerSecond", "7.5", "7.5" },
        { ckSpeed, "FootPerHour", "FootPerSecond", "7200", "2" },
        { ckNumeralSystem, "Decimal", "Hexadecimal", "255", "FF" },
        { ckNumeralSystem, "Decimal", "Hexadecimal", "5", "05" },
        { ckNumeralSystem, "Decimal", "Binary", "10", "00001010" },
        { ckNumeralSystem, "Binary", "Decimal", "0001010", "10" },
        { ckNumeralSystem, "Binary", "Hexadecimal", "11111111", "FF" },
        { ckNumeralSystem, "Hexadecimal", "Decimal", "ff", "255" },
        { ckNumeralSystem, "Hexadecimal", "Binary", "0A", "1010" },
        { ckNumeralSystem, "Hexadecimal", "Hexadecimal", "zz", "zz" }, // equal units copy
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.Kind, c.From, c.To, QLatin1String(c.Value)), QLatin1String(c.Result))
            << c.From << " -> " << c.To << " " << c.Value;
}

TEST(UnitConversion, ApproximateResults)
{
    EXPECT_NEAR(Number(Convert(ckSpeed, "FootPerSecond", "CentimeterPerSecond", "1")), 30.48, 1e-6);
    EXPECT_NEAR(Number(Convert(ckDistance, "Parsecs", "LightYears", "1")), 3.26156, 1e-5);
    // The tolerance is in kilometers, so the result may be off by a meter at most.
    EXPECT_NEAR(Number(Convert(ckDistance, "AstronomicalUnits", "Kilometers", "1")), 149597870.7, 1e-3);
    // This is the mean Gregorian year, neither 365 nor 365.25 days.
    EXPECT_NEAR(Number(Convert(ckTime, "Years", "Days", "1")), 365.2425, 1e-9);
    EXPECT_NEAR(Number(Convert(ckVolume, "CubicFeet", "Liters", "1")), 28.316846592, 1e-9);
    EXPECT_NEAR(Number(Convert(ckVolume, "DryBushels", "Liters", "1")), 35.23907016688, 1e-9);
    // A Rankine degree is 5/9 of a kelvin: 491.67 / 1.8 = 273.15.
    EXPECT_NEAR(Number(Convert(ckTemperature, "Rankine", "Kelvin", "491.67")), 273.15, 1e-9);
}

TEST(UnitConversion, FailuresAndLocale)
{
    // Covers text that is no number, empty text, digits that do not belong to the numeral system,
    // integers that are too large and an unknown unit. The units differ in each row, because equal
    // units just copy the text, as "zz" does above.
    const struct {
        TConvertKind Kind;
        const char* From;
        const char* To;
        const char* Value;
    } failing[] = {
        { ckDistance, "Meters", "Feet", "abc" },
        { ckMass, "Grams", "Pounds", "" },
        { ckSpeed, "Knot", "Mach", "1,2,3" },
        { ckNumeralSystem, "Decimal", "Hexadecimal", "12x" },
        { ckNumeralSystem, "Decimal", "Binary", "99999999999" }, // out of integer range
        { ckNumeralSystem, "Binary", "Decimal", "111111111111111111111111111111111111" },
        { ckNumeralSystem, "Hexadecimal", "Decimal", "GG" },
        { ckTime, "Seconds", "Nowhere", "1" },
    };
    for (const auto& c : failing)
        EXPECT_EQ(Convert(c.Kind, c.From, c.To, QLatin1String(c.Value)), QStringLiteral("###")) << c.Value;

    // The locale applies to both reading and writing: "1234,5" is read with a decimal comma, and
    // 1234.5 / 100 is written as "12,345", meaning twelve and a fraction.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(Convert(ckDistance, "Meters", "Centimeters", QStringLiteral("1,5"), german), QStringLiteral("150"));
    EXPECT_EQ(Convert(ckDistance, "Centimeters", "Meters", QStringLiteral("1234,5"), german), QStringLiteral("12,345"));
    // 5000 * 1000000 has to come out as plain digits, with neither dots between the groups nor an
    // exponent.
    EXPECT_EQ(Convert(ckDistance, "Kilometers", "Millimeters", QStringLiteral("5000"), german),
        QStringLiteral("5000000000")); // no group separators
}
