#pragma once

#include <QStringList>

// The languages a user can choose: the built-in "English" and the name of every ".lng"
// file in the language folders (the user's own and the program's), each once, sorted.
QStringList AvailableLanguages();
