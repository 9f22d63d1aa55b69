#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The program's only door to libxml2: parse options are fixed here so that no caller
// can turn on network access, external entities or entity substitution.
struct TXMLParseError {
    QString Reason;
    int Line = 0; // from 1
    int Column = 0; // from 1
};

class TXMLParsedDocument {
public:
    ~TXMLParsedDocument();
    // ADropLayoutBlanks: white-space-only text between elements is not kept.
    static std::unique_ptr<TXMLParsedDocument> Parse(
        const QByteArray& AUtf8, bool ADropLayoutBlanks, TXMLParseError& AError);

    // Validity against the document's own internal DTD; true when it has none, or when
    // it names an external one (that is never read).
    bool ValidateInternalDTD(TXMLParseError& AError);
    // UTF-8, indented, without an XML declaration.
    QByteArray SaveIndented() const;

private:
    TXMLParsedDocument() = default;
    void* FDocument = nullptr; // xmlDocPtr
};
