#pragma once

#include <QTextBrowser>

// The rendered view of an RTF document, read by our own reader. The text is parsed
// again only when the source differs from the last one shown.
class TRTFPreview : public QTextBrowser {
    Q_OBJECT
public:
    explicit TRTFPreview(QWidget* AParent = nullptr);

    // True when ASource was parsed (it differed from the last one).
    bool SetSource(const QString& ASource);
    QString SourceText() const { return FSource; }
    int ReadCount() const { return FReadCount; }

private:
    QString FSource;
    int FReadCount = 0;
};
