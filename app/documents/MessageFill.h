#pragma once

#include <QString>
#include <QStringList>

// A message template of the language files ("%s", "%d", one per argument, in order)
// filled with one multi-argument QString::arg: every argument goes in as it stands, so a
// "%1" typed by the user is never taken for a place-holder.
QString FillMessage(const QString& ATemplate, const QStringList& AArgs);

