/*
 * Shows RTF source in a text browser, parsing it into the browser's own document and putting the
 * scroll position back afterwards.
 */
#include "app/documents/RTFPreview.h"

#include "app/documents/RTFReader.h"

#include <QScrollBar>

TRTFPreview::TRTFPreview(QWidget* AParent)
    : QTextBrowser(AParent)
{
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setViewportMargins(20, 0, 20, 0);
}

bool TRTFPreview::SetSource(const QString& ASource)
{
    // FReadCount lets the first call through even when ASource equals the initially empty FSource.
    if (ASource == FSource && FReadCount > 0)
        return false;
    FSource = ASource;
    ++FReadCount;
    const int vertical = verticalScrollBar()->value();
    ReadRTF(ASource, document());
    verticalScrollBar()->setValue(vertical);
    return true;
}
