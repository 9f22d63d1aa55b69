#pragma once

// Test documents made at test time: text pages written with QPdfWriter, a page of link
// annotations and a page of form fields written by hand, and copies encrypted with qpdf.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// One page: its size in points and lines of text, each drawn at (x, y) points from the top-left.
struct TTestLine {
    double X;
    double Y;
    QString Text;
};
struct TTestPage {
    QSizeF Size;
    QList<TTestLine> Lines;
};

inline bool WriteTextPdf(const QString& APath, const QList<TTestPage>& APages)
{
    QPdfWriter writer(APath);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(APages.first().Size, QPageSize::Point));
    QPainter painter;
    bool first = true;
    for (const TTestPage& page : APages) {
        if (!first) {
            writer.setPageSize(QPageSize(page.Size, QPageSize::Point));
            writer.newPage();
        } else if (!painter.begin(&writer)) {
            return false;
        }
        first = false;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        painter.setFont(font);
        for (const TTestLine& line : page.Lines)
            painter.drawText(QPointF(line.X, line.Y), line.Text);
    }
    return painter.end();
}

inline QList<TTestPage> LetterPages(const QStringList& ATexts)
{
    QList<TTestPage> pages;
    for (const QString& text : ATexts)
        pages.append({ QSizeF(612, 792), { { 72, 100, text } } });
    return pages;
}

// Writes numbered objects (object 1 the catalogue) with their cross-reference table.
inline bool WritePdfObjects(const QString& APath, const QList<QByteArray>& AObjects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < AObjects.size(); ++i) {
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + AObjects[i] + "\nendobj\n";
    }
    const int xref = out.size();
    out += "xref\n0 " + QByteArray::number(AObjects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(AObjects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(APath);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// A two-page document whose first page carries link annotations (rectangles in PDF points,
// origin bottom-left): a web link, a file link, a launch action and a jump to page 2.
inline bool WriteLinkPdf(const QString& APath)
{
    return WritePdfObjects(APath,
        {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
            "<< /Type /Annot /Subtype /Link /Rect [100 700 200 720] /Border [0 0 0] /A << /S /URI /URI "
            "(https://example.org/a) >> >>",
            "<< /Type /Annot /Subtype /Link /Rect [100 600 200 620] /Border [0 0 0] /A << /S /URI /URI "
            "(file:///etc/passwd) >> >>",
            "<< /Type /Annot /Subtype /Link /Rect [100 500 200 520] /Border [0 0 0] /A << /S /Launch /F (/bin/sh) >> "
            ">>",
            "<< /Type /Annot /Subtype /Link /Rect [100 400 200 420] /Border [0 0 0] /Dest [4 0 R /XYZ 0 792 0] >>",
        });
}

// A one-page form (letter size; rectangles in PDF points, origin bottom-left): text field
// "name" (value "Ann"), read-only text field "fixed" ("Locked"), check box "agree", radio
// group "size" of two buttons ("S" left, "L" right), combo box "colour" (Red, Green, Blue)
// and list box "fruit" (Apple, Pear, Plum), all with 12-point text.
inline bool WriteFormPdf(const QString& APath)
{
    const QByteArray border = " /MK << /BC [0 0 0] >> /F 4 /P 3 0 R";
    const QByteArray mark = " /MK << /BC [0 0 0] /CA (4) >> /DA (/ZaDb 0 Tf 0 g) /F 4 /P 3 0 R";
    return WritePdfObjects(APath,
        {
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 10 0 R 11 0 R] "
            "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 12 0 R /ZaDb 15 0 R >> >> >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 8 0 R 9 0 R 10 0 R 11 0 "
            "R] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 700 300 720] /DA (/Helv 12 Tf 0 g) /V (Ann)"
                + border + " >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (fixed) /Ff 1 /Rect [100 660 300 680] /DA (/Helv 12 Tf 0 g) "
            "/V (Locked)"
                + border + " >>",
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /Rect [100 620 115 635] /V /Off /AS /Off "
            "/AP << /N << /Yes 13 0 R /Off 14 0 R >> >>"
                + mark + " >>",
            "<< /FT /Btn /Ff 49152 /T (size) /V /Off /Kids [8 0 R 9 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /Rect [100 580 115 595] /AS /Off "
            "/AP << /N << /S 13 0 R /Off 14 0 R >> >>"
                + mark + " >>",
            "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /Rect [140 580 155 595] /AS /Off "
            "/AP << /N << /L 13 0 R /Off 14 0 R >> >>"
                + mark + " >>",
            "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (colour) /Opt [(Red) (Green) (Blue)] "
            "/Rect [100 540 300 560] /DA (/Helv 12 Tf 0 g)"
                + border + " >>",
            "<< /Type /Annot /Subtype /Widget /FT /Ch /T (fruit) /Opt [(Apple) (Pear) (Plum)] /Rect [100 460 300 520] "
            "/DA (/Helv 12 Tf 0 g)"
                + border + " >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
            "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 21 >>\nstream\n0 0 0 rg 3 3 9 9 re "
            "f\nendstream",
            "<< /Type /XObject /Subtype /Form /BBox [0 0 15 15] /Length 0 >>\nstream\n\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>",
        });
}

inline bool EncryptPdf(const QString& AIn, const QString& AOut, const QString& APassword)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
        { QStringLiteral("--encrypt"), APassword, APassword + QStringLiteral("-owner"), QStringLiteral("256"),
            QStringLiteral("--"), AIn, AOut });
    return qpdf.waitForFinished(30000) && qpdf.exitCode() == 0;
}

inline QString RunTool(const QString& AProgram, const QStringList& AArguments)
{
    QProcess process;
    process.start(AProgram, AArguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs the event loop until the condition holds (results from the render thread arrive
// through it); false when it never did within a generous limit.
inline bool WaitFor(const std::function<bool()>& ACondition)
{
    QDeadlineTimer deadline(10000);
    while (!ACondition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A search over all pages runs in the background: lets it finish.
template <typename TView> bool WaitForSearch(const TView& AView)
{
    return WaitFor([&] { return !AView.Searching(); });
}

// Searches every page and waits for the end; answers the match count.
template <typename TView, typename... TArgs> int SearchAndWait(TView& AView, const TArgs&... AArgs)
{
    AView.SearchAll(AArgs...);
    return WaitForSearch(AView) ? AView.SearchCount() : -1;
}
