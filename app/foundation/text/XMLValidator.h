#pragma once

#include <QString>
#include <QStringList>

// Parses XML and keeps the position and reason of the first error. The parser never
// touches the network, never reads external entities or external DTDs, and never
// substitutes entities. A document with an internal DTD (and no external one) is
// validated against it; every other document is checked for being well formed.
class TXMLValidator {
public:
    bool ValidateXml(const QStringList& AStrings);
    bool ValidateXml(const QString& AText);

    int Char() const { return FChar; } // column of the error, from 1
    int Line() const { return FLine; } // from 1
    const QString& Reason() const { return FReason; }

private:
    int FChar = 0;
    int FLine = 0;
    QString FReason;
};
