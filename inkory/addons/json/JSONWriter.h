#pragma once

#include <QString>
#include <QStringList>

class TJSONDataValue;

// Builds the one text layout of the JSON model: a tab per nesting level, one member or
// element per line, CR LF after every line.
class TJSONWriter {
public:
    TJSONWriter();

    void OpenObject();
    void CloseObject(bool AEmpty);
    void OpenArray();
    void CloseArray(bool AEmpty);
    void MemberName(const QString& AName, bool AFirst);
    void ElementStart(bool AFirst);
    void Value(const TJSONDataValue& AValue);
    void EndDocument();

    const QString& Text() const { return FText; }

    static void AppendEscaped(QString& ADest, const QString& AValue);

private:
    const QString& Indent(int ALevel);
    void NewLine() { FText += QLatin1String("\r\n"); }

    QStringList FIndents;
    int FLevel = 0;
    QString FText;
};
