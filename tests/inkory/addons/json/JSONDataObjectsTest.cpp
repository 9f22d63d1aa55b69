/*
 * Exercises the JSON containers in memory: how a stored value reads as another type, how objects
 * find, keep and delete members, how arrays grow, and how paths walk through nested containers. A
 * test parses a short text or fills a container by hand, then looks at values, counts and the
 * ToJSON output. Some reads add members as a side effect, so the order of statements inside a test
 * matters. Where the wording of a failure counts, MessageOf takes it out of the expected exception
 * type.
 */
#include "inkory/addons/json/JSONDataObjects.h"

#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"

#include <gtest/gtest.h>

namespace {

// The length comes from qstrlen, so a text ends at its first NUL. A root that is not an object
// gives a null pointer, and the callers dereference the result unchecked: pass object texts here.
std::unique_ptr<TJSONObject> ParseObject(const char* AText)
{
    auto parsed = TJSONBaseObject::ParseUtf8Bytes(AText, qsizetype(qstrlen(AText)));
    return std::unique_ptr<TJSONObject>(dynamic_cast<TJSONObject*>(parsed.release()));
}

// E is named by the caller and F is deduced. Another exception type is not caught and fails the
// test, while a missing exception returns a placeholder that matches no expected message.
template <typename E, typename F> QString MessageOf(F AAction)
{
    try {
        AAction();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace

TEST(JSONDataValue, SlotReadRules)
{
    // The keys "t" and "T" differ in case alone, one holding a boolean and the other the string
    // "True", so the reads below also depend on case-sensitive names.
    auto doc
        = ParseObject(R"({"s": "text", "t": true, "f": false, "n": null, "a": [], "o": {}, "T": "True", "l": "true"})");
    EXPECT_EQ(doc->ValueString("s"), "text");
    EXPECT_EQ(doc->ValueString("f"), "false");
    EXPECT_EQ(doc->ValueString("missing"), "");
    // Text converts to true by an exact match: "True" reads as false without an exception, "true"
    // reads as true.
    EXPECT_FALSE(doc->ValueBoolean("T"));
    EXPECT_TRUE(doc->ValueBoolean("l"));
    EXPECT_TRUE(doc->ValueBoolean("t"));
    EXPECT_FALSE(doc->ValueBoolean("missing"));
    // A null is stored as an object slot with no object in it, which is why the message says
    // Object and not Null.
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->ValueString("n"); }), "Cannot cast Object into String");
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->ValueString("a"); }), "Cannot cast Array into String");
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->ValueBoolean("o"); }), "Cannot cast Object into Bool");
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->ValueArray("s"); }), "Cannot cast String into Array");
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->ValueArray("n"); }), "Cannot cast Object into Array");
    // Asking a null member for its object yields a null pointer; unlike a missing name, it is not
    // filled with a new object.
    EXPECT_EQ(doc->Values("n").ToObject(), nullptr);
}

TEST(JSONObject, ReadingMissingArrayCreatesIt)
{
    TJSONObject object;
    // ValueArray on a missing name inserts an empty array, so this read takes Count from 0 to 1
    // and changes the output. ValueString on a missing name just returns an empty string.
    TJSONArray* array = object.ValueArray("Items");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Count(), 0);
    EXPECT_EQ(object.Count(), 1);
    EXPECT_EQ(object.ToJSON(), "{\r\n\t\"Items\": []\r\n}\r\n");
}

TEST(JSONObject, LookupAfterAppendsAndDeletes)
{
    TJSONObject object;
    // The names are distinct, unsorted and of mixed case, so a lookup that works on a sorted order
    // still has to return the position of insertion.
    const QStringList names { "zeta", "a", "bb", "ab", "c", "Alpha", "b" };
    for (const QString& name : names)
        object.SetValueString(name, name + "!");
    for (const QString& name : names)
        EXPECT_EQ(object.IndexOf(name), names.indexOf(name)) << name.toStdString();
    object.SetValueString("late", "x"); // one unsorted member: inserted by binary search
    EXPECT_EQ(object.IndexOf("late"), names.size());
    for (const QString& name : names)
        EXPECT_EQ(object.ValueString(name), name + "!");
    // Deleting index 1 removes "a" and moves the later members down by one: "bb" goes from 2 to 1
    // and "late" from 7 to 6. Positions remembered for lookup must follow, or these searches
    // return the old ones.
    object.Delete(1);
    EXPECT_EQ(object.IndexOf("a"), -1);
    EXPECT_EQ(object.IndexOf("zeta"), 0);
    EXPECT_EQ(object.IndexOf("bb"), 1);
    EXPECT_EQ(object.IndexOf("late"), names.size() - 1);
    EXPECT_EQ(object.Names(1), "bb");
    // Valid indexes end at Count() - 1. Seven members remain, so deleting index 7 fails with "(7)"
    // and leaves the count as it was.
    EXPECT_EQ(MessageOf<EListError>([&] { object.Delete(object.Count()); }),
        QStringLiteral("List index out of bounds (%1)").arg(object.Count()));
}

TEST(JSONObject, MemberOrderAndDuplicatesKept)
{
    auto doc = ParseObject(R"({"b": "1", "a": "2", "b": "3"})");
    ASSERT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->Names(0), "b");
    EXPECT_EQ(doc->Names(1), "a");
    EXPECT_EQ(doc->Names(2), "b");
    // Which of the two "b" members a lookup finds is left open; it just has to find one.
    EXPECT_NE(doc->IndexOf("b"), -1);
    EXPECT_EQ(doc->ToJSON(), "{\r\n\t\"b\": \"1\",\r\n\t\"a\": \"2\",\r\n\t\"b\": \"3\"\r\n}\r\n");
}

TEST(JSONArray, InsertBoundsAndIndexedReads)
{
    TJSONArray array;
    array.Add("x");
    // An insert position equal to Count() is valid and appends. With two items, 2 would still be
    // accepted and 3 is the first index refused.
    array.Insert(array.Count(), true);
    EXPECT_EQ(array.Count(), 2);
    EXPECT_TRUE(array.ValueBoolean(1));
    EXPECT_EQ(MessageOf<EListError>([&] { array.Insert(3, QStringLiteral("y")); }), "List index out of bounds (3)");
    EXPECT_EQ(MessageOf<EListError>([&] { array.InsertObject(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(array.Count(), 2);
    EXPECT_THROW(array.Items(2), EListError);
    EXPECT_THROW(array.ValueString(-1), EListError);
}

TEST(JSONArray, CapacityGrowthAndCount)
{
    TJSONArray array;
    QList<int> capacities;
    // 77 items are the fewest that reach the last step: the 77th no longer fits into 76 slots.
    // Capacity grows by 4 up to 12, then by 16 up to 76, then by 19, a quarter of 76, to 95.
    for (int i = 0; i < 77; ++i) {
        array.Add(QString::number(i));
        if (capacities.isEmpty() || capacities.last() != array.Capacity())
            capacities << array.Capacity();
    }
    EXPECT_EQ(capacities, (QList<int> { 4, 8, 12, 28, 44, 60, 76, 95 }));
    // Raising the count from 77 to 80 would fit into the 95 slots, yet the capacity becomes
    // exactly 80. The new slots are null objects, not empty strings.
    array.SetCount(80);
    EXPECT_EQ(array.Capacity(), 80);
    EXPECT_EQ(array.Types(79), jdtObject);
    EXPECT_EQ(array.ValueObject(79), nullptr);
    // A capacity below the count cuts the array: items 0 to 2 stay, the rest go.
    array.SetCapacity(3);
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(array.ValueString(2), "2");
}

TEST(JSONDataValueHelper, Conversions)
{
    struct Case {
        const char* Text;
        int ToInt5;
    };
    // "$", "0x" and "x" introduce hexadecimal, and leading blanks are skipped. Trailing letters or
    // a decimal beyond the int range give the default 5, whereas "$FFFFFFFF" is taken as a 32-bit
    // pattern and becomes -1.
    const Case cases[] = { { "12", 12 }, { "$1F", 31 }, { "abc", 5 }, { "", 5 }, { "  -7", -7 }, { "0x10", 16 },
        { "x1f", 31 }, { "12a", 5 }, { "99999999999", 5 }, { "$FFFFFFFF", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(TJSONDataValueHelper(c.Text).ToInt(5), c.ToInt5) << c.Text;
    // Blank text counts as missing and gives the default, but text with content keeps its
    // surrounding blanks.
    EXPECT_EQ(TJSONDataValueHelper("  ").ToStr("dflt"), "dflt");
    EXPECT_EQ(TJSONDataValueHelper(" x ").ToStr("dflt"), " x ");
    EXPECT_EQ(TJSONDataValueHelper("").ToColor(), 0x20000000);
    EXPECT_EQ(TJSONDataValueHelper("clRed").ToColor(), clRed);
    EXPECT_EQ(TJSONDataValueHelper("$00E6FAFF").ToColor(), 0x00E6FAFF);
    EXPECT_THROW(TJSONDataValueHelper("notacolour").ToColor(), EConvertError);
    EXPECT_TRUE(TJSONDataValueHelper(true).ToBoolean());
    EXPECT_EQ(TJSONDataValueHelper(false).ToString(), "false");
    EXPECT_FALSE(TJSONDataValueHelper("True").ToBoolean());
    const TInkoryCharSet set = TJSONDataValueHelper(QStringLiteral("a\u0162")).ToSet(); // U+0162: low byte 0x62 'b'
    EXPECT_TRUE(set.Contains(QLatin1Char('a')));
    EXPECT_TRUE(set.Contains(QLatin1Char('b')));
    EXPECT_FALSE(set.Contains(QLatin1Char('c')));
}

TEST(JSONDataValueHelper, PendingNameCreatedOnlyOnWrite)
{
    TJSONObject object;
    // The helper remembers the object and the missing name. Reading it as a string leaves the
    // object empty; asking it for an object creates the member.
    TJSONDataValueHelper pending = object.Values("Colors");
    EXPECT_EQ(pending.ToString(), "");
    EXPECT_EQ(object.Count(), 0);
    TJSONObject* colors = pending.ToObject();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(object.Count(), 1);
    // Both levels are missing here. The final ToObject creates "Theme" and, inside it, "Name".
    object.Values("Theme")["Name"].ToObject();
    EXPECT_EQ(object.Path("Theme.Name").DataType(), jdtObject);
    object.SetValues("copy", object.Values("Theme"));
    // Replaces the object at Theme.Name with a string after the copy was taken, so a shared
    // subtree would show the string under "copy" too.
    object.SetPath("Theme.Name", TJSONDataValueHelper("x"));
    EXPECT_EQ(object.Path("Theme.Name").ToString(), "x");
    EXPECT_EQ(object.Path("copy.Name").DataType(), jdtObject); // a deep copy, not shared
}

TEST(JSONObject, PathRules)
{
    auto doc = ParseObject(R"({"a": {"b": ["x", {"c": "deep"}], "n": null}, "s": "str"})");
    EXPECT_EQ(doc->Path("a.b[1].c").ToString(), "deep");
    EXPECT_EQ(doc->Path("a.b[0]").ToString(), "x");
    // The empty path stands for the object itself when reading; SetPath refuses it further down,
    // as there is no member to replace.
    EXPECT_EQ(doc->Path("").ToObject(), doc.get());
    struct Case {
        const char* Path;
        const char* Message;
    };
    // Syntax errors quote the path up to and including the character that broke it. For an index
    // out of bounds the number in parentheses is the array's count, not the index: "b" has 2 items
    // and the path asked for 7.
    const Case errors[] = {
        { "a..b", "Invalid JSON path \"a..\"" },
        { "a.b[x]", "Invalid JSON path \"a.b[x\"" },
        { "a.b[0][1]", "Invalid JSON path \"a.b[0][\"" },
        { "a.b[7]", "JSON path index out of bounds (2) \"a.b[7]\"" },
        { "a.n.c", "JSON path contains null value (\"a.n\")" },
    };
    for (const Case& c : errors)
        EXPECT_EQ(MessageOf<EJSONPathException>([&] { doc->Path(c.Path); }), c.Message) << c.Path;
    EXPECT_EQ(MessageOf<EJSONCastException>([&] { doc->Path("s.x"); }), "Cannot cast String into Object");

    // Walking a path creates missing containers on the way. "a" and its empty array "b" are made
    // before index 0 fails, and they stay in the object after the exception.
    TJSONObject empty;
    EXPECT_EQ(
        MessageOf<EJSONPathException>([&] { empty.Path("a.b[0].c"); }), "JSON path index out of bounds (0) \"a.b[0]\"");
    EXPECT_EQ(empty.ToJSON(), "{\r\n\t\"a\": {\r\n\t\t\"b\": []\r\n\t}\r\n}\r\n");
    EXPECT_THROW(empty.SetPath("", TJSONDataValueHelper("x")), EJSONPathException);
}

TEST(JSONContainers, AssignCopiesDeeply)
{
    auto doc = ParseObject(R"({"a": ["x", {"b": true}], "n": null})");
    TJSONObject copy;
    copy.Assign(doc.get());
    // Changes a boolean two levels down in the source; the copy must still read true.
    doc->ValueArray("a")->ValueObject(1)->SetValueBoolean("b", false);
    EXPECT_TRUE(copy.ValueArray("a")->ValueObject(1)->ValueBoolean("b"));
    EXPECT_EQ(copy.IndexOf("n"), 1);
    // Assigning null empties the object and also gives back its storage, so the capacity falls to
    // 0.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 0);
}
