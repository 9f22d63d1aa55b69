#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// The rendered view of an SVG document, scaled to fit with its aspect kept. Qt renders
// SVG Tiny 1.2 fully and the rest in part. A text that does not parse shows nothing.
class TSVGPreview : public QWidget {
    Q_OBJECT
public:
    explicit TSVGPreview(QWidget* AParent = nullptr);

    // Replaces the image unless ASvg is what shows already; an empty or malformed text
    // clears it. True when the text rendered.
    bool SetSvgText(const QString& ASvg);
    QString SvgText() const { return FSvgText; }
    bool IsEmpty() const { return FData.isEmpty(); }
    // Every drawn pixel in this colour (an invalid colour: the image's own colours).
    void SetFixedColor(const QColor& AColor);

    // The image fitted into ASize (transparent around it).
    QImage Render(const QSize& ASize) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FSvgText;
    QByteArray FData; // the text that rendered, empty when none did
    QColor FFixedColor;
};
