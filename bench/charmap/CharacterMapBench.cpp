// Frames of the character map window at its design size with GNU Unifont (a glyph for
// every assigned character of the plane): choosing the font and its first frame, then
// scrolling from the first row to the last one row at a time and back by pages, each step
// painted at once. No other tool draws this grid, so there is no anchor.
#include "app/dialogs/toolwindows/CharacterMap.h"
#include "app/dialogs/toolwindows/CharacterMapForm.h"
#include "bench/support/BenchReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QFontDatabase>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString family = QStringLiteral("Unifont");
    if (!QFontDatabase::families().contains(family)) {
        std::fprintf(stderr, "Unifont is not installed (fonts-unifont)\n");
        return 1;
    }
    TCharacterMapForm* form = CharacterMapForm();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->Open({});
    QApplication::processEvents();
    TMyCharacterMap* grid = form->CharacterMap();
    QWidget* viewport = grid->viewport();

    double worst = 0, total = 0;
    int frames = 0, slow = 0;
    QElapsedTimer timer;
    auto frame = [&](auto AStep) {
        timer.start();
        AStep();
        viewport->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        slow += ms > 16;
        total += ms;
        ++frames;
    };
    frame([&] { form->ComboBoxFont()->setCurrentFont(QFont(family)); });
    std::fprintf(stderr, "first frame after choosing the font: %.3f ms\n", worst);
    const int last = grid->RowCount() - grid->VisibleRowCount() + 1;
    for (int row = 1; row <= last; ++row)
        frame([&] { grid->SetTopRow(row); });
    for (int row = last - grid->VisibleRowCount(); row > -grid->VisibleRowCount(); row -= grid->VisibleRowCount())
        frame([&] { grid->SetTopRow(row); });

    BenchReport("charmap_frame_worst", worst, "ms");
    BenchReport("charmap_frame_mean", total / frames, "ms");
    BenchReport("charmap_frame_count", frames, "frames");
    BenchReport("charmap_frames_over_16ms", slow, "frames");
    delete form;
    return 0;
}
