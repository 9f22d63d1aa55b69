#include "app/mainwindow/ExitWriters.h"

#include "platform/runtime/Exception.h"

#include <exception>

QStringList RunExitWriters(const QList<TExitWriter>& AWriters)
{
    QStringList failures;
    for (const TExitWriter& writer : AWriters) {
        try {
            writer.Write();
        } catch (const Exception& AError) {
            failures.append(writer.Name + QStringLiteral(": ") + AError.Message());
        } catch (const std::exception& AError) {
            failures.append(writer.Name + QStringLiteral(": ") + QString::fromLocal8Bit(AError.what()));
        }
    }
    return failures;
}
