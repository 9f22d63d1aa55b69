/*
 * Converts XML text to compact JSON and JSON text to XML, with TJValue as the form in between. One
 * way, libxml2 parses the text, TXMLToJSONWalker builds a TJValue from the tree and WriteJSON
 * prints it. The other way, TJReader builds the TJValue and TXMLWriter appends elements to the
 * converter's FBuilder. Malformed XML throws EXMLConvertError, whereas malformed JSON is answered
 * with a small error document; JSON that parses but does not fit into XML throws EJSONToXMLError.
 */
#include "app/documents/XMLConverter.h"

#include "app/foundation/dialogs/DialogTexts.h"

#include <QSet>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A JSON value that keeps member order and the written form of numbers.
struct TJValue {
    enum TKind : std::uint8_t { jvNull, jvFalse, jvTrue, jvNumber, jvString, jvArray, jvObject };
    // Kind tells which field counts: Text for numbers and strings, Items for arrays, Members for
    // objects; the other kinds use none.
    TKind Kind = jvNull;
    QString Text; // string value (unescaped) or number as written
    std::vector<TJValue> Items;
    // A vector of pairs, not a map, so that the order stays and a repeated key is kept as a second
    // member.
    std::vector<std::pair<QString, TJValue>> Members;

    static TJValue String(QString AText)
    {
        TJValue value;
        value.Kind = jvString;
        value.Text = std::move(AText);
        return value;
    }
};

// Strict JSON reader; containers nest at most MaxDepth levels so hostile input cannot
// exhaust the stack.
class TJReader {
public:
    // The reader holds a reference, so AText must outlive it.
    explicit TJReader(const QString& AText)
        : FText(AText)
    {
    }
    // Succeeds only when one value, with blanks around it, uses up the whole text: "1 2" fails at
    // the end check. After a failure AValue may be partly filled.
    bool Read(TJValue& AValue)
    {
        SkipBlanks();
        if (!Value(AValue, 0))
            return false;
        SkipBlanks();
        return FPos == FText.size();
    }

private:
    static constexpr int MaxDepth = 512;

    void SkipBlanks()
    {
        while (FPos < FText.size()) {
            // These four are the blanks JSON knows; a no-break space, for one, is an error.
            const char16_t c = FText[FPos].unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                break;
            ++FPos;
        }
    }
    // Skips blanks first, and they stay skipped when AChar is not found; the other character
    // itself is left for the caller.
    bool Take(char16_t AChar)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == QChar(AChar)) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool Word(const char* AWord)
    {
        const QLatin1String word(AWord);
        // What follows the word is not examined here: "truex" reads as true and leaves the x,
        // which then fails as a missing comma, bracket or end of text.
        if (FText.mid(FPos, word.size()) != word)
            return false;
        FPos += word.size();
        return true;
    }
    bool Value(TJValue& AValue, int ADepth)
    {
        // The outermost value has depth 0, and Object and Array pass on one more for what they
        // hold. This also bounds the recursion of WriteJSON and TXMLWriter, which walk the same
        // tree afterwards.
        if (ADepth > MaxDepth)
            return false;
        SkipBlanks();
        if (FPos >= FText.size())
            return false;
        const char16_t c = FText[FPos].unicode();
        if (c == u'{')
            return Object(AValue, ADepth);
        if (c == u'[')
            return Array(AValue, ADepth);
        if (c == u'"') {
            AValue.Kind = TJValue::jvString;
            return String(AValue.Text);
        }
        if (Word("true")) {
            AValue.Kind = TJValue::jvTrue;
            return true;
        }
        if (Word("false")) {
            AValue.Kind = TJValue::jvFalse;
            return true;
        }
        if (Word("null")) {
            AValue.Kind = TJValue::jvNull;
            return true;
        }
        // Whatever is left must be a number; a stray character fails in Number for want of a
        // digit.
        AValue.Kind = TJValue::jvNumber;
        return Number(AValue.Text);
    }
    bool Object(TJValue& AValue, int ADepth)
    {
        AValue.Kind = TJValue::jvObject;
        // Value has already seen the opening brace, so it is stepped over unchecked.
        ++FPos;
        if (Take(u'}'))
            return true;
        // A comma must be followed by another member, so {"a":1,} is refused when no quote follows
        // the comma.
        do {
            SkipBlanks();
            QString key;
            // String steps over its first character without looking, so the opening quote is
            // checked before the call.
            if (FPos >= FText.size() || FText[FPos] != u'"' || !String(key) || !Take(u':'))
                return false;
            TJValue member;
            if (!Value(member, ADepth + 1))
                return false;
            AValue.Members.emplace_back(std::move(key), std::move(member));
        } while (Take(u','));
        return Take(u'}');
    }
    bool Array(TJValue& AValue, int ADepth)
    {
        AValue.Kind = TJValue::jvArray;
        ++FPos;
        if (Take(u']'))
            return true;
        // As with objects, a comma demands another item: [1,] fails in Value at the closing
        // bracket.
        do {
            TJValue item;
            if (!Value(item, ADepth + 1))
                return false;
            AValue.Items.push_back(std::move(item));
        } while (Take(u','));
        return Take(u']');
    }
    bool Digits()
    {
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9')
            ++FPos;
        // False when no digit was read, which is how "1." and "1e" are refused.
        return FPos > start;
    }
    bool Number(QString& AText)
    {
        const qsizetype start = FPos;
        // Reading without a bounds check is possible because Value has made sure that a character
        // is there.
        if (FText[FPos] == u'-')
            ++FPos;
        // Nothing may follow a leading zero but a fraction or an exponent: "012" reads as 0 and
        // leaves "12", which the caller then rejects.
        if (FPos < FText.size() && FText[FPos] == u'0')
            ++FPos;
        else if (!Digits())
            return false;
        if (FPos < FText.size() && FText[FPos] == u'.') {
            ++FPos;
            if (!Digits())
                return false;
        }
        if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == u'+' || FText[FPos] == u'-'))
                ++FPos;
            if (!Digits())
                return false;
        }
        // The digits are copied, not converted, so 1.50 or a number too large for a double comes
        // out as it went in.
        AText = FText.mid(start, FPos - start);
        return true;
    }
    bool String(QString& AText)
    {
        // FPos stands on the opening quote. The contents are appended to AText unescaped until the
        // closing quote; text that ends before it fails.
        ++FPos;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos++];
            if (c == u'"')
                return true;
            // A raw control character, such as a line break inside the quotes, is refused; it has
            // to be written as an escape.
            if (c.unicode() < 0x20)
                return false;
            if (c != u'\\') {
                AText.append(c);
                continue;
            }
            if (FPos >= FText.size())
                return false;
            switch (FText[FPos++].unicode()) {
            case u'"':
                AText.append(u'"');
                break;
            case u'\\':
                AText.append(u'\\');
                break;
            case u'/':
                AText.append(u'/');
                break;
            case u'b':
                AText.append(u'\b');
                break;
            case u'f':
                AText.append(u'\f');
                break;
            case u'n':
                AText.append(u'\n');
                break;
            case u'r':
                AText.append(u'\r');
                break;
            case u't':
                AText.append(u'\t');
                break;
            case u'u': {
                bool ok = false;
                const uint code = FText.mid(FPos, 4).toUInt(&ok, 16);
                if (!ok || FText.mid(FPos, 4).size() != 4 || FText.mid(FPos, 4).contains(u'+')
                    || FText.mid(FPos, 4).contains(u'-'))
                    return false;
                FPos += 4;
                AText.append(QChar(char16_t(code)));
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    const QString& FText;
    qsizetype FPos = 0;
};

// JSON string contents with every character from 128 up written as \uXXXX.
void WriteJSONString(const QString& AText, QString& AOut)
{
    static const char Hex[] = "0123456789ABCDEF";
    AOut.append(u'"');
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        // The continue statements go on with the next character of the loop and so bypass the
        // general case below the switch.
        switch (u) {
        case u'"':
            AOut.append(QLatin1String("\\\""));
            continue;
        case u'\\':
            AOut.append(QLatin1String("\\\\"));
            continue;
        case u'\b':
            AOut.append(QLatin1String("\\b"));
            continue;
        case u'\t':
            AOut.append(QLatin1String("\\t"));
            continue;
        case u'\n':
            AOut.append(QLatin1String("\\n"));
            continue;
        case u'\f':
            AOut.append(QLatin1String("\\f"));
            continue;
        case u'\r':
            AOut.append(QLatin1String("\\r"));
            continue;
        default:
            break;
        }
        if (u < 32 || u >= 128) {
            AOut.append(QLatin1String("\\u"));
            for (int shift = 12; shift >= 0; shift -= 4)
                AOut.append(QLatin1Char(Hex[(u >> shift) & 0xF]));
        } else
            AOut.append(c);
    }
    AOut.append(u'"');
}

// Writes without blanks or line breaks, calling itself for items and members. Besides the final
// JSON it serves ValueText, which needs a container as plain text.
void WriteJSON(const TJValue& AValue, QString& AOut)
{
    switch (AValue.Kind) {
    case TJValue::jvNull:
        AOut.append(QLatin1String("null"));
        break;
    case TJValue::jvFalse:
        AOut.append(QLatin1String("false"));
        break;
    case TJValue::jvTrue:
        AOut.append(QLatin1String("true"));
        break;
    case TJValue::jvNumber:
        AOut.append(AValue.Text);
        break;
    case TJValue::jvString:
        WriteJSONString(AValue.Text, AOut);
        break;
    case TJValue::jvArray:
        AOut.append(u'[');
        for (std::size_t i = 0; i < AValue.Items.size(); ++i) {
            if (i > 0)
                AOut.append(u',');
            WriteJSON(AValue.Items[i], AOut);
        }
        AOut.append(u']');
        break;
    case TJValue::jvObject:
        AOut.append(u'{');
        for (std::size_t i = 0; i < AValue.Members.size(); ++i) {
            if (i > 0)
                AOut.append(u',');
            WriteJSONString(AValue.Members[i].first, AOut);
            AOut.append(u':');
            WriteJSON(AValue.Members[i].second, AOut);
        }
        AOut.append(u'}');
        break;
    }
}

QString FromXmlChar(const xmlChar* AText)
{
    return AText ? QString::fromUtf8(reinterpret_cast<const char*>(AText)) : QString();
}

QString NodeName(xmlNodePtr ANode)
{
    QString name = FromXmlChar(ANode->name);
    // libxml2 keeps the prefix apart from the local name; joining them gives back the name as
    // written, such as "a:b".
    if (ANode->ns && ANode->ns->prefix)
        name = FromXmlChar(ANode->ns->prefix) + u':' + name;
    return name;
}

QString AttributeName(xmlAttrPtr AAttribute)
{
    QString name = FromXmlChar(AAttribute->name);
    if (AAttribute->ns && AAttribute->ns->prefix)
        name = FromXmlChar(AAttribute->ns->prefix) + u':' + name;
    return name;
}

QString NodeText(xmlNodePtr ANode)
{
    // The returned text is a fresh allocation that the caller owns, so it is copied into a QString
    // and then released with xmlFree.
    xmlChar* content = xmlNodeGetContent(ANode);
    QString text = FromXmlChar(content);
    xmlFree(content);
    return text;
}

// The two deleters let unique_ptr release libxml2's objects, also when Convert leaves by an
// exception.
struct TXmlDocFree {
    void operator()(xmlDocPtr ADoc) const { xmlFreeDoc(ADoc); }
};
struct TXmlCtxtFree {
    void operator()(xmlParserCtxtPtr ACtxt) const { xmlFreeParserCtxt(ACtxt); }
};

class TXMLToJSONWalker {
public:
    explicit TXMLToJSONWalker(const TXMLToJSONConverter& ASettings)
        : FSettings(ASettings)
    {
    }
    // Gives the value of an element without its own name, which the caller uses as the key. With
    // the prefix "@" and the text name "#text", <a x="1">t</a> becomes {"@x":"1","#text":"t"},
    // while a plain <a>t</a> becomes "t". An element with child elements yields an object of its
    // attributes and children.
    TJValue Element(xmlNodePtr AElement) const
    {
        bool leaf = true;
        for (xmlNodePtr child = AElement->children; child && leaf; child = child->next)
            leaf = child->type != XML_ELEMENT_NODE;
        // This looks at the element and not at IncludeAttributes, so a leaf with attributes
        // becomes an object even when the attributes are left out.
        const bool hasAttributes = AElement->properties != nullptr;
        if (leaf && !hasAttributes)
            return TJValue::String(NodeText(AElement).trimmed());
        TJValue object;
        object.Kind = TJValue::jvObject;
        // An attribute begins with the same fields as a node in libxml2, which is why it can be
        // cast and read by NodeText.
        if (FSettings.IncludeAttributes)
            for (xmlAttrPtr a = AElement->properties; a; a = a->next)
                object.Members.emplace_back(FSettings.AttributePrefix + AttributeName(a),
                    TJValue::String(NodeText(reinterpret_cast<xmlNodePtr>(a)).trimmed()));
        if (leaf) {
            object.Members.emplace_back(FSettings.TextNodeName, TJValue::String(NodeText(AElement).trimmed()));
            return object;
        }
        for (xmlNodePtr child = AElement->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                Add(object, NodeName(child), Element(child));
        return object;
    }

private:
    // A repeated name turns its member into an array that moves to the end.
    static void Add(TJValue& AObject, const QString& AKey, TJValue AValue)
    {
        // For children a, b, a with the texts 1, 2, 3 the result is {"b":"2","a":["1","3"]}: a
        // loses its first place once it repeats.
        auto& members = AObject.Members;
        auto found = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == AKey; });
        if (found == members.end()) {
            members.emplace_back(AKey, std::move(AValue));
            return;
        }
        // Element returns strings and objects but no arrays, so an array found here can only come
        // from an earlier repetition, and the value simply joins it.
        if (found->second.Kind == TJValue::jvArray) {
            found->second.Items.push_back(std::move(AValue));
            return;
        }
        TJValue array;
        array.Kind = TJValue::jvArray;
        // The first value is moved out before the erase below, which destroys the member and
        // invalidates found.
        array.Items.push_back(std::move(found->second));
        array.Items.push_back(std::move(AValue));
        members.erase(found);
        members.emplace_back(AKey, std::move(array));
    }

    const TXMLToJSONConverter& FSettings;
};

QString XmlEscape(const QString& AText)
{
    QString result;
    result.reserve(AText.size());
    for (const QChar c : AText) {
        // Each character is looked at once, so the ampersands of the inserted entities are not
        // escaped again.
        switch (c.unicode()) {
        case u'&':
            result.append(QLatin1String("&amp;"));
            break;
        case u'<':
            result.append(QLatin1String("&lt;"));
            break;
        case u'>':
            result.append(QLatin1String("&gt;"));
            break;
        case u'"':
            result.append(QLatin1String("&quot;"));
            break;
        case u'\'':
            result.append(QLatin1String("&apos;"));
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

// XML 1.0 holds tab, line feed, carriage return and the characters from the blank up,
// less unpaired surrogates, U+FFFE and U+FFFF; not even a character reference can
// hold the rest.
qsizetype FirstNonXmlChar(const QString& AText)
{
    // Returns the index of the first UTF-16 unit that XML cannot hold, or -1 when the text is fine
    // or empty.
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t c = AText[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return i;
        if (c == 0xFFFE || c == 0xFFFF)
            return i;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < AText.size() && QChar::isLowSurrogate(AText[i + 1].unicode()))
                ++i;
            else
                return i;
        } else if (QChar::isLowSurrogate(c))
            return i;
    }
    return -1;
}

// The path of a member in JSON's usual notation: $.a.b[2], or $["a b"] for other keys.
QString MemberPath(const QString& APath, const QString& AKey)
{
    const bool plain = !AKey.isEmpty() && std::all_of(AKey.begin(), AKey.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
    if (plain)
        return APath + u'.' + AKey;
    QString escaped = AKey;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too.
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return APath + QLatin1String("[\"") + escaped + QLatin1String("\"]");
}

bool IsAsciiLetter(QChar AChar)
{
    return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

// Turns a JSON key into an ASCII element or attribute name of unchanged length, or "element" for
// an empty key. "2nd item" becomes "_nd_item", because a digit may not come first. Different keys
// can end up with the same name, such as "a b" and "a_b".
QString SanitizeName(const QString& AName)
{
    if (AName.isEmpty())
        return QStringLiteral("element");
    QString result = AName;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        const bool keep
            = IsAsciiLetter(c) || c == u'_' || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'));
        if (!keep)
            result[i] = u'_';
    }
    return result;
}

// The text of a value before XML escaping. Null and the empty string both give empty text, and an
// array or object gives its JSON, which is how a container ends up in an attribute or in an
// element's own text.
QString ValueText(const TJValue& AValue)
{
    switch (AValue.Kind) {
    case TJValue::jvNull:
        return QString();
    case TJValue::jvFalse:
        return QStringLiteral("false");
    case TJValue::jvTrue:
        return QStringLiteral("true");
    case TJValue::jvNumber:
    case TJValue::jvString:
        return AValue.Text;
    default: {
        QString text;
        WriteJSON(AValue, text);
        return text;
    }
    }
}

// Appends straight to the caller's string and keeps references to it and to the options, so both
// must outlive the writer. When a check throws, what was written so far stays in the string.
class TXMLWriter {
public:
    TXMLWriter(const TJSONToXMLOptions& AOptions, QString& AOut)
        : FOptions(AOptions)
        , FOut(AOut)
    {
    }
    // APath is the value's JSON path, for the messages.
    void Value(const TJValue& AValue, const QString& AName, int ALevel, const QString& APath)
    {
        if (AValue.Kind == TJValue::jvObject) {
            Object(AValue, AName, ALevel, APath);
        } else if (AValue.Kind == TJValue::jvArray) {
            // An array gets no element of its own: under the name a, [1,2] is written as <a>1</a>
            // and <a>2</a>. Nested arrays flatten the same way, and an empty one writes nothing.
            for (std::size_t i = 0; i < AValue.Items.size(); ++i)
                Value(AValue.Items[i], AName.isEmpty() ? FOptions.ArrayItemName : AName, ALevel,
                    APath + QStringLiteral("[%1]").arg(i));
        } else {
            Indent(ALevel);
            const QString text = ValueText(AValue);
            if (!text.isEmpty())
                Line(Open(AName, QString()) + CheckedEscape(text, APath) + Close(AName));
            else
                Line(Empty(AName, QString()));
        }
    }

    // The root of a top-level array: its items under ArrayItemName inside one element.
    void Root(const TJValue& AValue, const QString& AName)
    {
        // XML needs exactly one root element, while Value would write an array as several elements
        // side by side or none; hence the wrapping below for arrays.
        if (AValue.Kind != TJValue::jvArray) {
            Value(AValue, AName, 0, QStringLiteral("$"));
            return;
        }
        if (AValue.Items.empty()) {
            Line(Empty(AName, QString()));
            return;
        }
        Line(Open(AName, QString()));
        // The items start at level 1, inside the root, and their paths read $[0], $[1] and so on.
        Value(AValue, SanitizeName(FOptions.ArrayItemName), 1, QStringLiteral("$"));
        Line(Close(AName));
    }

private:
    bool IsAttribute(const QString& AKey) const
    {
        // The first test is needed because every key starts with an empty prefix, which would make
        // attributes of them all.
        return !FOptions.AttributePrefix.isEmpty() && AKey.startsWith(FOptions.AttributePrefix);
    }

    // Goes through the members twice. Attributes belong in the start tag wherever they stand in
    // the object, so the first pass collects them and the element's own text; the second writes
    // the children in their order.
    void Object(const TJValue& AObject, const QString& AName, int ALevel, const QString& APath)
    {
        QString attributes;
        QSet<QString> attributeNames;
        QString ownText;
        QString ownTextPath;
        bool hasOwnText = false;
        bool hasChildren = false;
        for (const auto& [key, value] : AObject.Members) {
            const QString path = MemberPath(APath, key);
            if (IsAttribute(key)) {
                const QString name = SanitizeName(key.mid(1));
                // Names are compared after SanitizeName, so that "@a b" and "@a_b", which both
                // become a_b, are caught as well as a key given twice.
                if (attributeNames.contains(name))
                    throw EJSONToXMLError(DialogText("JSONToXMLDuplicateAttribute",
                        "%1 gives the attribute \"%2\" a second time; XML allows it once per element.")
                                              .arg(path, name));
                attributeNames.insert(name);
                attributes += u' ' + name + QLatin1String("=\"") + CheckedEscape(ValueText(value), path) + u'"';
            } else if (key == FOptions.TextContentKey) {
                hasOwnText = true;
                ownText = ValueText(value);
                ownTextPath = path;
            } else
                hasChildren = true;
        }
        if (hasOwnText)
            ownText = CheckedEscape(ownText, ownTextPath);
        Indent(ALevel);
        // Text without children stays on one line with its tags. An object without any members
        // takes this first branch too and gets its start and end tags on separate lines, whatever
        // EmptyElementStyle says.
        if (hasChildren || !hasOwnText) {
            Line(Open(AName, attributes));
            if (hasOwnText) {
                Indent(ALevel + 1);
                Line(ownText);
            }
            for (const auto& [key, value] : AObject.Members)
                if (!IsAttribute(key) && key != FOptions.TextContentKey)
                    Value(value, SanitizeName(key), ALevel + 1, MemberPath(APath, key));
            Indent(ALevel);
            Line(Close(AName));
        } else if (!ownText.isEmpty())
            Line(Open(AName, attributes) + ownText + Close(AName));
        else
            Line(Empty(AName, attributes));
    }

    // All values on their way into the XML pass through here, as escaping alone cannot help with
    // characters that XML forbids. The message names the place by its JSON path and counts the
    // position from 1, in UTF-16 units; a unit of value 1 shows as U+0001.
    static QString CheckedEscape(const QString& AText, const QString& APath)
    {
        const qsizetype at = FirstNonXmlChar(AText);
        if (at >= 0)
            throw EJSONToXMLError(
                DialogText("JSONToXMLCharacter", "%1 holds the character U+%2 at position %3, which XML cannot hold.")
                    .arg(APath)
                    .arg(QStringLiteral("%1").arg(AText[at].unicode(), 4, 16, QLatin1Char('0')).toUpper())
                    .arg(at + 1));
        return XmlEscape(AText);
    }
    static QString Open(const QString& AName, const QString& AAttributes) { return u'<' + AName + AAttributes + u'>'; }
    static QString Close(const QString& AName) { return QLatin1String("</") + AName + u'>'; }
    QString Empty(const QString& AName, const QString& AAttributes) const
    {
        // esLongTag writes <a></a>, any other style <a/>.
        if (FOptions.EmptyElementStyle == esLongTag)
            return Open(AName, AAttributes) + Close(AName);
        return u'<' + AName + AAttributes + QLatin1String("/>");
    }
    void Indent(int ALevel)
    {
        // Two blanks for each level. PrettyPrint governs the indent alone; Line ends its lines
        // with CR LF in either case.
        if (FOptions.PrettyPrint)
            FOut.append(QString(2 * ALevel, u' '));
    }
    void Line(const QString& AText)
    {
        FOut.append(AText);
        FOut.append(QLatin1String("\r\n"));
    }

    const TJSONToXMLOptions& FOptions;
    QString& FOut;
};

} // namespace

// The position goes into the message only when the line is known; callers without one pass 0, and
// the reason then stands alone.
EXMLConvertError::EXMLConvertError(const QString& AReason, int ALine, int AColumn)
    : Exception(ALine > 0 ? QStringLiteral("%1 (line %2, column %3)").arg(AReason).arg(ALine).arg(AColumn) : AReason)
    , FLine(ALine)
    , FColumn(AColumn)
{
}

QString TXMLToJSONConverter::Convert(const QString& AXMLString) const
{
    if (AXMLString.trimmed().isEmpty())
        return QStringLiteral("{}"); // no document at all
    // The text is handed over as UTF-8 and the encoding is named in the call below, so it
    // overrides whatever the XML declaration in the text says.
    const QByteArray utf8 = AXMLString.toUtf8();
    std::unique_ptr<xmlParserCtxt, TXmlCtxtFree> context(xmlNewParserCtxt());
    if (!context)
        throw EXMLConvertError(QStringLiteral("Out of memory"), 0, 0);
    // Never XML_PARSE_NOENT or XML_PARSE_DTDLOAD: entities stay unexpanded and no
    // outside file or address is read.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
    std::unique_ptr<xmlDoc, TXmlDocFree> document(
        xmlCtxtReadMemory(context.get(), utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options));
    // The parser context has to live until here, since the error details belong to it and are
    // copied into the exception.
    if (!document || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        if (!error)
            throw EXMLConvertError(QStringLiteral("The text is not well-formed XML"), 0, 0);
        // For parser errors libxml2 puts the column into int2.
        throw EXMLConvertError(
            FromXmlChar(reinterpret_cast<const xmlChar*>(error->message)).trimmed(), error->line, error->int2);
    }
    xmlNodePtr root = xmlDocGetRootElement(document.get());
    if (!root)
        return QStringLiteral("{}");
    QString result;
    // The root's value is the whole result; the root's own name does not appear in it.
    WriteJSON(TXMLToJSONWalker(*this).Element(root), result);
    return result;
}

TJSONToXMLOptions TJSONToXMLOptions::Default()
{
    // The values are given by position, so a change to the order of the options must be followed
    // here.
    return { QStringLiteral("item"), QStringLiteral("@"), esShortTag, true, true, QStringLiteral("#text"),
        QStringLiteral("UTF-8"), QStringLiteral("1.0") };
}

TJSONToXMLConverter::TJSONToXMLConverter(const TJSONToXMLOptions& AOptions)
    : FOptions(AOptions)
{
}

QString TJSONToXMLConverter::Convert(const QString& AJSONString, const QString& ARootElementName)
{
    // Starts afresh, since FBuilder still holds the last result, or a partial one when the last
    // call threw.
    FBuilder.clear();
    TJValue value;
    // This answer is fixed and ignores the options; callers are not told of bad JSON by an
    // exception.
    if (!TJReader(AJSONString).Read(value))
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><error>Invalid JSON</error>");
    if (FOptions.IncludeXMLDeclaration) {
        FBuilder += QLatin1String("<?xml version=\"") + FOptions.XMLVersion + u'"';
        if (!FOptions.XMLEncoding.isEmpty())
            FBuilder += QLatin1String(" encoding=\"") + FOptions.XMLEncoding + u'"';
        FBuilder += QLatin1String("?>\r\n");
    }
    // Writes after the declaration into the same string. EJSONToXMLError from the writer passes
    // through to the caller.
    TXMLWriter(FOptions, FBuilder).Root(value, SanitizeName(ARootElementName));
    return FBuilder;
}
