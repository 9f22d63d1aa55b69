/*
 * Feeds JSON texts to the parser as UTF-8 bytes, UTF-16 strings and streams, and compares the
 * writer's output character by character. The error tests pin down message, line, column and
 * offset, which ErrorOf copies out of the parser's exception. Blank input is no error for the
 * Parse functions: they return a null pointer, so results are tested for null or cast before use.
 * The last test joins both halves by writing a document, reading it back through either reader and
 * writing it again.
 */
#include "inkory/addons/json/JSONReader.h"
#include "inkory/addons/json/JSONDataObjects.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TJSONBaseObject> ParseUtf8(const QByteArray& AText)
{
    return TJSONBaseObject::Parse(AText);
}

// Copy of what the parser exception reports, so that it can be examined after the handler has
// ended. The numbers stay 0 when nothing was thrown, which no real line or column equals.
struct ParseError {
    QString Message;
    int Line = 0;
    int Column = 0;
    int Position = 0;
};

template <typename F> ParseError ErrorOf(F AAction)
{
    try {
        AAction();
    } catch (const EJSONParserException& e) {
        return { e.Message(), e.LineNum(), e.Column(), e.Position() };
    }
    return { QStringLiteral("<no exception>") };
}

} // namespace

TEST(JSONReader, Utf8SyntaxErrorsWithPositions)
{
    struct Case {
        const char* Text;
        const char* Message;
        int Line;
        int Column;
    };
    // The column depends on the kind of error. An unexpected token is reported just past its end:
    // in "[true,]" the bracket is the 7th character and the column is 8. An unclosed string and a
    // bad hex digit point at the opening quote, a line break inside a string at the break itself.
    // CR LF counts as one line end.
    const Case cases[] = {
        { "{\"a\": 1}", "Expected value but found invalid symbol (1, 8)", 1, 8 },
        { "[true,]", "Expected value but found \"]\" (1, 8)", 1, 8 },
        { "{\"a\": \"b\",}", "Expected value but found \"}\" (1, 12)", 1, 12 },
        { "{\"a\":\r\n \"line\nbreak\"}", "Invalid character in string (2, 7)", 2, 7 },
        { "{\"a\": \"open", "String not closed (1, 7)", 1, 7 },
        { "{\"a\":\"\\u00zz\"}", "Invalid hex number \"z\" (1, 6)", 1, 6 },
        { "{\"a\" \"b\"}", "Expected \":\" but found value (1, 9)", 1, 9 },
        { "{\n\"a\": [\n", "Unexpected end of file where \"]\" was expected (3, 1)", 3, 1 },
        { "{'a': 'b'}", "Expected value but found invalid symbol (1, 3)", 1, 3 },
    };
    for (const Case& c : cases) {
        const ParseError e = ErrorOf([&] { ParseUtf8(c.Text); });
        EXPECT_EQ(e.Message, QString::fromUtf8(c.Message)) << c.Text;
        EXPECT_EQ(e.Line, c.Line) << c.Text;
        EXPECT_EQ(e.Column, c.Column) << c.Text;
    }
}

TEST(JSONReader, Utf16ReaderCountsNoLines)
{
    const ParseError e = ErrorOf([] { TJSONBaseObject::Parse(QStringLiteral("{\n\"a\": 1}")); });
    EXPECT_EQ(e.Message, "Expected value but found invalid symbol (1, 9)");
    EXPECT_EQ(e.Position, 8);
}

TEST(JSONReader, AcceptedLanguage)
{
    auto doc = ParseUtf8("{Name: value, true: null, \"s\": \"a\\tb\\\"c\\/\\u00e9\\q\\u12\"} trailing words");
    auto* object = dynamic_cast<TJSONObject*>(doc.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ValueString("Name"), "value");
    EXPECT_EQ(object->Items(1)->DataType(), jdtObject);
    EXPECT_EQ(object->Names(1), "true");
    EXPECT_EQ(object->ValueString("s"), QString::fromUtf8("a\tb\"c/\xC3\xA9q12"));

    // The explicit QByteArray selects the byte overload of Parse.
    auto array = TJSONBaseObject::Parse(QByteArray("[true, null, \"x\"]"));
    auto* items = dynamic_cast<TJSONArray*>(array.get());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Types(0), jdtBool);
    // null takes the object type with a null pointer, so the type alone does not tell whether an
    // object is there.
    EXPECT_EQ(items->Types(1), jdtObject);
    EXPECT_EQ(items->ValueObject(1), nullptr);
    EXPECT_EQ(items->ValueString(2), "x");
}

TEST(JSONReader, EmptyAndBlankTexts)
{
    EXPECT_EQ(ParseUtf8(""), nullptr);
    EXPECT_EQ(ParseUtf8(" \r\n\t "), nullptr);
    EXPECT_EQ(TJSONBaseObject::Parse(QString()), nullptr);
    auto array = ParseUtf8(" []");
    ASSERT_NE(dynamic_cast<TJSONArray*>(array.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TJSONArray*>(array.get())->Count(), 0);
    auto object = ParseUtf8("{}");
    ASSERT_NE(dynamic_cast<TJSONObject*>(object.get()), nullptr);
    // The range reaches past the two bytes of the text; the result is null, not an exception.
    EXPECT_EQ(TJSONBaseObject::Parse(QByteArray("{}"), 1, 5), nullptr);
}

TEST(JSONReader, NestingLimit)
{
    // 256 open brackets are the deepest nesting accepted; one more is refused.
    const QByteArray ok = QByteArray(256, '[') + QByteArray(256, ']');
    EXPECT_NE(ParseUtf8(ok), nullptr);
    const QByteArray deep = QByteArray(257, '[') + QByteArray(257, ']');
    EXPECT_TRUE(ErrorOf([&] { ParseUtf8(deep); }).Message.startsWith("Nesting deeper than 256 levels"));
    // None of these objects is closed. The nesting message, and not the one for an unexpected end,
    // shows that the limit stops the descent long before the text runs out.
    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    EXPECT_TRUE(ErrorOf([&] { ParseUtf8(objects); }).Message.startsWith("Nesting deeper than 256 levels"));
}

TEST(JSONReader, StreamEncodings)
{
    struct Case {
        QByteArray Bytes;
        const char* Value; // nullptr: "File encoding is not supported"
    };
    const QString text = QStringLiteral("{\"k\": \"\u00e9\"}");
    // Both arrays start with a byte order mark: FF FE for little endian, FE FF for big endian. The
    // loop then adds every UTF-16 unit low byte first to one and high byte first to the other.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, so two bytes are not
    // enough to tell them apart. The explicit length 6 keeps the zero bytes, at which a plain
    // literal would end.
    const Case cases[] = {
        { QByteArray("\xEF\xBB\xBF{\"k\": \"\xC3\xA9\"}"), "\xC3\xA9" },
        { le, "\xC3\xA9" },
        { be, "\xC3\xA9" },
        { QByteArray("\xFF\xFE\0\0{}", 6), nullptr },
        { QByteArray("\0\0\xFE\xFF{}", 6), nullptr },
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.Bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!c.Value) {
            EXPECT_THROW(TJSONBaseObject::ParseFromStream(&buffer), EJSONException);
            continue;
        }
        auto doc = TJSONBaseObject::ParseFromStream(&buffer);
        auto* object = dynamic_cast<TJSONObject*>(doc.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ValueString("k"), QString::fromUtf8(c.Value));
    }
    // An empty stream parses to null, but loading into an existing object requires an opening
    // brace, so the same stream is an error there.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_EQ(TJSONBaseObject::ParseFromStream(&empty), nullptr);
    TJSONObject target;
    EXPECT_EQ(ErrorOf([&] { target.LoadFromStream(&empty); }).Message,
        "Unexpected end of file where \"{\" was expected (1, 1)");
}

TEST(JSONWriter, LayoutAndEscapes)
{
    TJSONObject root;
    // ToObject and ValueArray create the missing members, so the tree is built by reading it.
    // Empty containers are written on one line, filled ones with a tab per level and CR LF line
    // ends.
    TJSONObject* theme = root.Values("Theme").ToObject();
    theme->Values("Colors").ToObject();
    theme->ValueArray("Styles");
    EXPECT_EQ(root.ToJSON(), "{\r\n\t\"Theme\": {\r\n\t\t\"Colors\": {},\r\n\t\t\"Styles\": []\r\n\t}\r\n}\r\n");

    TJSONObject escapes;
    escapes.SetValueString("s", QString::fromUtf8("tab\there \"q\" \\ / \x01 \xC3\xA9\r\n\b\f"));
    EXPECT_EQ(escapes.ToJSON(),
        QString::fromUtf8("{\r\n\t\"s\": \"tab\\there \\\"q\\\" \\\\ / \\u0001 \xC3\xA9\\r\\n\\b\\f\"\r\n}\r\n"));

    TJSONArray array;
    array.Add("a");
    array.AddObject()->SetValueBoolean("b", true);
    array.AddNull();
    array.AddArray();
    EXPECT_EQ(array.ToJSON(), "[\r\n\t\"a\",\r\n\t{\r\n\t\t\"b\": true\r\n\t},\r\n\tnull,\r\n\t[]\r\n]\r\n");
    EXPECT_EQ(TJSONObject().ToJSON(), "{}\r\n");
}

TEST(JSONWriter, RoundTrip)
{
    const QByteArray text = "{\"Highlighter\": {\"Sample\": [\"a\\r\\n\", \"\\u0001\\\"\"], \"MainRules\": {\"Name\": "
                            "\"Main\", \"Empty\": {}, \"Flags\": [true, false, null]}}, \"Unicode\": \"\xE2\x82\xAC\"}";
    auto first = ParseUtf8(text);
    ASSERT_NE(first, nullptr);
    // The source text is laid out differently from the writer's output, so the comparison starts
    // with the first written form. That form must come back unchanged through the UTF-16 reader
    // and the UTF-8 reader.
    const QString written = first->ToJSON();
    auto second = TJSONBaseObject::Parse(written);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ToJSON(), written);
    auto third = ParseUtf8(written.toUtf8());
    EXPECT_EQ(third->ToJSON(), written);
    auto* object = dynamic_cast<TJSONObject*>(third.get());
    EXPECT_EQ(object->Path("Highlighter.Sample[1]").ToString(), QString::fromUtf8("\x01\""));
    EXPECT_EQ(object->ValueString("Unicode"), QString::fromUtf8("\xE2\x82\xAC"));
}
