/*
 * Translates editor commands to their identifiers and back, using a name table generated from the
 * command list macro in which a command's number is its index.
 */
#include "app/foundation/types/EditorCommand.h"

#include <QHash>

namespace {

const char* const CommandIdents[] = {
#define SCRIVELLE_COMMAND_IDENT(AName) #AName,
    SCRIVELLE_EDITOR_COMMANDS(SCRIVELLE_COMMAND_IDENT)
#undef SCRIVELLE_COMMAND_IDENT
};

// Compares only the counts; the order must agree too.
static_assert(std::size(CommandIdents) == EditorCommandCount);

} // namespace

QString EditorCommandToIdent(TEditorCommand ACommand)
{
    const int i = static_cast<int>(ACommand);
    return i < EditorCommandCount ? QString::fromLatin1(CommandIdents[i]) : QString();
}

bool IdentToEditorCommand(const QString& AIdent, TEditorCommand& ACommand)
{
    // Built on the first call and kept for later ones; on an unknown identifier ACommand stays
    // unchanged.
    static const QHash<QString, TEditorCommand> byIdent = [] {
        QHash<QString, TEditorCommand> result;
        for (int i = 0; i < EditorCommandCount; ++i)
            result.insert(QString::fromLatin1(CommandIdents[i]), static_cast<TEditorCommand>(i));
        return result;
    }();
    const auto it = byIdent.constFind(AIdent);
    if (it == byIdent.constEnd())
        return false;
    ACommand = *it;
    return true;
}
