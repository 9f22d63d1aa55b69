/*
 * Checks the conversion from XML to JSON and back against tables of input and exact expected text,
 * then the ways in which each direction fails. The two tables share one case type and feed two
 * parameterised suites. Bad XML raises an exception with its position. In the other direction,
 * invalid JSON yields a fixed error document, while valid JSON that can't be written as
 * well-formed XML raises an exception naming the value's path.
 */
#include "app/documents/XMLConverter.h"

#include <gtest/gtest.h>

namespace {

// Name becomes the last part of the test's name, so it must be unique within its table and hold
// only letters, digits and underscores.
struct TCase {
    const char* Name;
    const char* Input;
    const char* Expected;
};

const TCase XMLToJSONCases[] = {
    { "RepeatedNameBecomesArrayMovedLast", "<a><b>1</b><c x=\" 2 \">3</c><b>4</b></a>",
        R"({"c":{"@x":"2","#text":"3"},"b":["1","4"]})" },
    { "EmptyRootIsEmptyString", "<a/>", R"("")" },
    { "EmptyChildIsEmptyString", "<a><b/></a>", R"({"b":""})" },
    { "LeafWithAttributeKeepsEmptyText", "<a><b k='v'/></a>", R"({"b":{"@k":"v","#text":""}})" },
    { "AttributesKeepDocumentOrder", "<a z='1' b='2' m='3'><c/></a>", R"({"@z":"1","@b":"2","@m":"3","c":""})" },
    { "EscapesNonAsciiAndControls", "<a t='x&#9;y' u='\xE2\x82\xAC'>\xC3\xA9\"\\/</a>",
        R"({"@t":"x\ty","@u":"\u20AC","#text":"\u00E9\"\\/"})" },
    { "MixedTextAndCommentsDropped", "<a>text<!-- c --><b> 1 </b>tail</a>", R"({"b":"1"})" },
    { "ThreeRepeatsStayOneArray", "<a><b>1</b><b>2</b><b>3</b></a>", R"({"b":["1","2","3"]})" },
};

class TXMLToJSONTest : public testing::TestWithParam<TCase> { };

TEST_P(TXMLToJSONTest, Converts)
{
    EXPECT_EQ(
        TXMLToJSONConverter().Convert(QString::fromUtf8(GetParam().Input)), QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TXMLToJSONTest, testing::ValuesIn(XMLToJSONCases),
    [](const testing::TestParamInfo<TCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(TXMLToJSONErrorTest, BadXMLRaisesWithLineAndColumn)
{
    try {
        TXMLToJSONConverter().Convert(QStringLiteral("<a>\n  <b></c>\n</a>"));
        FAIL() << "no exception";
    } catch (const EXMLConvertError& AError) {
        EXPECT_EQ(AError.Line(), 2);
        EXPECT_GT(AError.Column(), 0);
        EXPECT_TRUE(AError.Message().contains(QStringLiteral("line 2"))) << AError.Message().toStdString();
    }
    EXPECT_THROW(TXMLToJSONConverter().Convert(QStringLiteral("not xml")), EXMLConvertError);
    // A null string is no error, unlike text without markup: it gives an empty object.
    EXPECT_EQ(TXMLToJSONConverter().Convert(QString()), QStringLiteral("{}")) << "no root element";
}

// Two outcomes pass: the converter raises on the entity, or it returns a result without "root:",
// the start of the root entry in a Unix password file.
TEST(TXMLToJSONErrorTest, EntitiesAreNeitherExpandedNorFetched)
{
    const QString text = QStringLiteral("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>");
    QString result;
    try {
        result = TXMLToJSONConverter().Convert(text);
    } catch (const EXMLConvertError&) {
        return;
    }
    EXPECT_FALSE(result.contains(QStringLiteral("root:"))) << result.toStdString();
}

// Put before the expected text in the comparisons, so the table below leaves it out.
const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

// Lines end in CR LF and children are indented by two blanks. Unfit characters in names are
// replaced one for one, so "1ab" becomes _ab and the two characters of "-é" become two
// underscores. An element with attributes but no text keeps its end tag on a line of its own,
// while an empty string or null gives the short tag.
const TCase JSONToXMLCases[] = {
    { "AttributeAndTextOnOneLine", R"({"@id":"7","#text":"a<b"})", "<root id=\"7\">a&lt;b</root>\r\n" },
    { "ArrayBecomesSiblingsAndNumbersKeepTheirForm", R"({"a":[1,2.50,1e3]})",
        "<root>\r\n  <a>1</a>\r\n  <a>2.50</a>\r\n  <a>1e3</a>\r\n</root>\r\n" },
    { "EmptyStringIsShortTag", R"({"a":""})", "<root>\r\n  <a/>\r\n</root>\r\n" },
    { "NamesAreSanitisedKeepingLength", R"({"1ab":"x","a b":"y","-é":null})",
        "<root>\r\n  <_ab>x</_ab>\r\n  <a_b>y</a_b>\r\n  <__/>\r\n</root>\r\n" },
    { "EscapingOfAllFive", R"({"a":"&<>\"'"})", "<root>\r\n  <a>&amp;&lt;&gt;&quot;&apos;</a>\r\n</root>\r\n" },
    { "TopLevelArrayGivesItemsOfOneRoot", "[true,[1],{\"a\":2}]",
        "<root>\r\n  <item>true</item>\r\n  <item>1</item>\r\n  <item>\r\n    <a>2</a>\r\n  </item>\r\n</root>\r\n" },
    { "TopLevelScalar", "\"hi\"", "<root>hi</root>\r\n" },
    { "EmptyArrayGivesAnEmptyRoot", "[]", "<root/>\r\n" },
    { "TabLineFeedAndCarriageReturnAreText", R"({"a":"\t\n\r"})", "<root>\r\n  <a>\t\n\r</a>\r\n</root>\r\n" },
    { "TextWithChildrenGoesFirst", R"({"b":"1","#text":"t"})", "<root>\r\n  t\r\n  <b>1</b>\r\n</root>\r\n" },
    { "NestedObjectValueInAttributeIsCompactJSON", R"({"@k":{"x":[1]}})",
        "<root k=\"{&quot;x&quot;:[1]}\">\r\n</root>\r\n" },
    { "KeyOrderKept", R"({"z":1,"a":2})", "<root>\r\n  <z>1</z>\r\n  <a>2</a>\r\n</root>\r\n" },
};

class TJSONToXMLTest : public testing::TestWithParam<TCase> { };

TEST_P(TJSONToXMLTest, Converts)
{
    TJSONToXMLConverter converter(TJSONToXMLOptions::Default());
    EXPECT_EQ(converter.Convert(QString::fromUtf8(GetParam().Input), QStringLiteral("root")),
        Declaration + QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TJSONToXMLTest, testing::ValuesIn(JSONToXMLCases),
    [](const testing::TestParamInfo<TCase>& AInfo) { return std::string(AInfo.param.Name); });

// JSON whose XML no parser would accept stops the conversion with the value's path.
TEST(TJSONToXMLErrorTest, StopsWhereTheXMLWouldNotBeWellFormed)
{
    const struct {
        const char* Input;
        const char* Place;
    } cases[] = {
        { R"({"a":"x\u000e"})", "$.a holds the character U+000E at position 2" },
        { R"({"b":[1,"\u0000"]})", "$.b[1] holds the character U+0000" },
        { R"({"@k":"\uffff"})", "$[\"@k\"] holds the character U+FFFF" },
        { R"({"#text":"\ud800"})", "$[\"#text\"] holds the character U+D800" },
        { R"({"a b":{"@a b":1,"@a_b":2}})", "$[\"a b\"][\"@a_b\"] gives the attribute \"a_b\" a second time" },
        { R"({"@x":1,"@x":2})", "$[\"@x\"] gives the attribute \"x\"" },
    };
    // One converter serves the whole table, so a conversion that raised must leave it usable for
    // the next.
    TJSONToXMLConverter converter(TJSONToXMLOptions::Default());
    for (const auto& c : cases) {
        try {
            const QString xml = converter.Convert(QString::fromUtf8(c.Input), QStringLiteral("root"));
            ADD_FAILURE() << c.Input << " gave " << xml.toStdString();
        } catch (const EJSONToXMLError& AError) {
            EXPECT_TRUE(AError.Message().contains(QString::fromUtf8(c.Place))) << AError.Message().toStdString();
        }
    }
    // A pair that is not split, and the attributes of two elements, are fine.
    EXPECT_EQ(converter.Convert(QStringLiteral(R"([{"@a":"\ud83d\ude00"},{"@a":2}])"), QStringLiteral("r")),
        Declaration
            + QStringLiteral(
                "<r>\r\n  <item a=\"\U0001F600\">\r\n  </item>\r\n  <item a=\"2\">\r\n  </item>\r\n</r>\r\n"));
}

TEST(TJSONToXMLOptionsTest, LongTagsNoIndentAndErrorDocument)
{
    TJSONToXMLOptions options = TJSONToXMLOptions::Default();
    options.EmptyElementStyle = esLongTag;
    // Without pretty printing the indentation goes but the line breaks stay.
    options.PrettyPrint = false;
    options.XMLEncoding.clear();
    TJSONToXMLConverter converter(options);
    EXPECT_EQ(converter.Convert(QStringLiteral(R"({"a":""})"), QStringLiteral("r")),
        QStringLiteral("<?xml version=\"1.0\"?>\r\n<r>\r\n<a></a>\r\n</r>\r\n"));
    // The error document keeps its encoding although XMLEncoding was cleared above, and has no
    // line break after the declaration.
    const QString error = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><error>Invalid JSON</error>");
    for (const char* bad : { "{", "{\"a\":}", "[1,]", "01", "\"a", "{} {}", "" })
        EXPECT_EQ(converter.Convert(QString::fromUtf8(bad), QStringLiteral("r")), error) << bad;
    // The brackets balance, so this is valid JSON and only its depth of 2000 can be the reason for
    // the error.
    EXPECT_EQ(converter.Convert(QString(2000, u'[') + QString(2000, u']'), QStringLiteral("r")), error)
        << "deep nesting is refused, not a stack overflow";
}

} // namespace
