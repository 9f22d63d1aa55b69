#pragma once

#include <QByteArray>
#include <QString>

// The MIME type under which the "HTML Format" data is offered beside text/html, for
// programs that read the fragment with its offsets.
inline constexpr char InkoryHTMLFormatMimeType[] = "application/x-qt-windows-mime;value=\"HTML Format\"";
// The MIME type of a drag between editor controls of this process.
inline constexpr char InkoryDragMimeType[] = "application/x-scrivelle-inkory-drag";

// The "HTML Format" data for an HTML fragment, as UTF-8 without the final NUL: a header
// of "Version:1.0", StartHTML, EndHTML, StartFragment and EndFragment lines (byte
// offsets, eight zero-padded decimal digits, each line ended by CR LF), then
// "<!DOCTYPE>", "<html><body><!--StartFragment-->", the fragment and
// "<!--EndFragment--></body></html>". EndHTML counts the NUL the clipboard adds.
QByteArray BuildHTMLClipboardText(const QString& AHTML);
