#pragma once

#include <QObject>

// Base of objects that copy their settings from another object of their kind.
// Assign raises EConvertError when the source is of a kind this object does not
// know; subclasses handle their own kinds and defer to the base for the rest.
class TPersistent : public QObject {
    Q_OBJECT
public:
    explicit TPersistent(QObject* AOwner = nullptr)
        : QObject(AOwner)
    {
    }

    virtual void Assign(TPersistent* ASource);

protected:
    // Lets the source copy itself into a destination that does not know it.
    virtual void AssignTo(TPersistent* ADest);
};
