/*
 * Copies settings by asking the source to write itself into the destination: Assign passes the
 * work to the source's AssignTo, and the base AssignTo ends that chain with an EConvertError.
 */
#include "platform/runtime/Persistent.h"

#include "platform/runtime/Exception.h"

namespace {
QString ClassNameOf(const TPersistent* AObject)
{
    return AObject ? QString::fromLatin1(AObject->metaObject()->className()) : QStringLiteral("nil");
}
} // namespace

void TPersistent::Assign(TPersistent* ASource)
{
    if (ASource) {
        ASource->AssignTo(this);
        return;
    }
    throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassNameOf(this)));
}

void TPersistent::AssignTo(TPersistent* ADest)
{
    // ADest may be null here, and ClassNameOf then gives "nil" for it.
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassNameOf(this), ClassNameOf(ADest)));
}
