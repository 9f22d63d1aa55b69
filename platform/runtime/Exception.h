#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Base of every exception the program raises; the message is shown to the user as is.
class Exception : public std::exception {
public:
    explicit Exception(QString AMessage)
        : FMessage(std::move(AMessage))
        , FUtf8(FMessage.toUtf8())
    {
    }

    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Raised when an object is asked to copy from an object of a kind it does not know.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised by list operations given an index or capacity they cannot honour.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Raised when a buffer cannot grow any further.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};
