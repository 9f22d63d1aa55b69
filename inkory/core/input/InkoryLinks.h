#pragma once

#include <QString>

// Links come from the document, which is untrusted: only a strictly parsed http, https
// or mailto address is opened.
bool IsOpenableLink(const QString& ALink);
// Opens the link with the desktop's handler; false (and nothing opened) when refused.
bool OpenLink(const QString& ALink);
