#pragma once

#include <QString>
#include <QUrl>

// Links inside a document are outside input: only a target that parses strictly as an
// http, https or mailto address may be opened; anything else (files, programs, other
// schemes) is shown to the user and never run.
bool IsOpenableLinkTarget(const QString& ATarget);
QUrl OpenableLinkUrl(const QString& ATarget);   // empty when the target may not be opened
