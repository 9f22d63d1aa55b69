/*
 * Exit writers run one by one, and what goes wrong in each is collected as text under its name.
 */
#include "app/mainwindow/ExitWriters.h"

#include "app/foundation/IniFile.h"
#include "platform/runtime/Exception.h"

#include <exception>

QStringList RunExitWriters(const QList<TExitWriter>& AWriters)
{
    QStringList failures;
    for (const TExitWriter& writer : AWriters) {
        // A settings store that cannot write says so here, not on its own.
        const TIniWriteFailures stores;
        try {
            // An empty Write throws std::bad_function_call, which is reported like other standard
            // exceptions.
            writer.Write();
        } catch (const Exception& AError) {
            failures.append(writer.Name + QStringLiteral(": ") + AError.Message());
        } catch (const std::exception& AError) {
            failures.append(writer.Name + QStringLiteral(": ") + QString::fromLocal8Bit(AError.what()));
        }
        // Read after an exception too, so one writer can add several lines.
        for (const QString& message : stores.Messages())
            failures.append(writer.Name + QStringLiteral(": ") + message);
    }
    return failures;
}
