#pragma once

// Conversions between XML text and JSON text for the document commands. No user
// interface and no state beyond the settings; each conversion is one call.

#include "platform/runtime/Exception.h"

#include <QString>

#include <cstdint>

// XML the parser rejected; Line and Column count from 1 (0 when unknown).
class EXMLConvertError : public Exception {
public:
    EXMLConvertError(const QString& AReason, int ALine, int AColumn);
    int Line() const { return FLine; }
    int Column() const { return FColumn; }

private:
    int FLine;
    int FColumn;
};

// JSON whose XML would not be well-formed: a character XML cannot hold, or two members
// that give one attribute. The message names the JSON path of the value.
class EJSONToXMLError : public Exception {
public:
    using Exception::Exception;
};

class TXMLToJSONConverter {
public:
    TXMLToJSONConverter() = default;

    // Compact JSON of the document's root element (the root's own name is dropped); "{}"
    // for a text without a root element. Raises EXMLConvertError for text that is not
    // well-formed XML. External entities and the network are never touched.
    QString Convert(const QString& AXMLString) const;

    bool IncludeAttributes = true;
    QString AttributePrefix = QStringLiteral("@");
    QString TextNodeName = QStringLiteral("#text");
};

enum TEmptyElementStyle : std::uint8_t { esShortTag, esLongTag };

struct TJSONToXMLOptions {
    QString ArrayItemName;
    QString AttributePrefix; // one character
    TEmptyElementStyle EmptyElementStyle;
    bool IncludeXMLDeclaration;
    bool PrettyPrint;
    QString TextContentKey;
    QString XMLEncoding; // empty leaves the attribute out of the declaration
    QString XMLVersion;

    static TJSONToXMLOptions Default();
};

class TJSONToXMLConverter {
public:
    explicit TJSONToXMLConverter(const TJSONToXMLOptions& AOptions);

    // Lines end with CR LF. Text that is not one JSON value gives the fixed error
    // document instead of an exception. Numbers keep the form they were written in. A
    // top-level array becomes the items of one root element, so that the document has one
    // root. Raises EJSONToXMLError where the XML would not be well-formed.
    QString Convert(const QString& AJSONString, const QString& ARootElementName);

private:
    TJSONToXMLOptions FOptions;
    QString FBuilder;
};
