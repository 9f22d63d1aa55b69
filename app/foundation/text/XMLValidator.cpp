/*
 * Checks XML text in two steps, parsing first and the internal DTD only if that succeeds; every
 * call overwrites the stored result, so a valid text clears an earlier error.
 */
#include "app/foundation/text/XMLValidator.h"

#include "app/foundation/text/XMLParser.h"

bool TXMLValidator::ValidateXml(const QStringList& AStrings)
{
    return ValidateXml(AStrings.join(u'\n'));
}

bool TXMLValidator::ValidateXml(const QString& AText)
{
    TXMLParseError error;
    std::unique_ptr<TXMLParsedDocument> document = TXMLParsedDocument::Parse(AText.toUtf8(), false, error);
    const bool valid = document && document->ValidateInternalDTD(error);
    FReason = valid ? QString() : error.Reason;
    FLine = valid ? 0 : error.Line;
    FChar = valid ? 0 : error.Column;
    return valid;
}
