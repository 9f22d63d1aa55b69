/*
 * Animates a rotating torus by replacing an editor's whole text with a newly computed character
 * frame on each timer tick. Tick advances two angles, measures the control in characters and hands
 * both to Frame, which keeps no state and can be called by itself.
 */
#include "app/documents/EasterEgg.h"

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <QTimer>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

const QString Ramp = QStringLiteral(".,-~:;=!*#$@"); // darkest first

// Rounding of the frame maths: halves go to the even neighbour (the default mode).
int Nearest(double AValue)
{
    return int(std::nearbyint(AValue));
}

} // namespace

TEasterEgg::TEasterEgg(TCustomInkory* AEditor)
    : QObject(AEditor)
    , FEditor(AEditor)
    , FTimer(new QTimer(this))
{
    FTimer->setInterval(50);
    connect(FTimer, &QTimer::timeout, this, &TEasterEgg::Tick);
    FTimer->start();
}

TEasterEgg::~TEasterEgg()
{
    FTimer->stop();
}

QStringList TEasterEgg::Frame(double A, double B, int AColumns, int ARows)
{
    QStringList rows;
    if (AColumns <= 0 || ARows <= 0)
        return rows;
    const double cosA = std::cos(A), sinA = std::sin(A), cosB = std::cos(B), sinB = std::sin(B);
    // With 80 columns K1 is 16.67, so the outer edge, 3 units out at distance 5, lands 16.67 * 3 /
    // 5 = 10 columns from the centre.
    const double K1 = AColumns * 5.0 / 24.0;
    std::vector<QChar> characters(std::size_t(AColumns) * std::size_t(ARows), QChar(u' '));
    std::vector<double> depth(characters.size(), 0.0);
    constexpr double TwoPi = 2 * std::numbers::pi;
    for (double theta = 0; theta < TwoPi; theta += 0.07) {
        const double cT = std::cos(theta), sT = std::sin(theta);
        for (double phi = 0; phi < TwoPi; phi += 0.02) {
            const double cP = std::cos(phi), sP = std::sin(phi);
            const double px = 2 + cT, py = sT;
            const double x = px * (cosB * cP + sinA * sinB * sP) - py * cosA * sinB;
            const double y = px * (sinB * cP - sinA * cosB * sP) + py * cosA * cosB;
            // The inverse of the distance to the viewer. The torus reaches 3 units from its centre
            // and the viewer is 5 away, so the divisor stays between 2 and 8.
            const double D = 1 / (5 + cosA * px * sP + py * sinA);
            const int column = Nearest(AColumns / 2.0 + K1 * D * x);
            const int row = Nearest(ARows / 2.0 - K1 * D * y);
            const double L = cP * cT * sinB - cosA * cT * sP - sinA * sT + cosB * (cosA * sT - cT * sinA * sP);
            // Points turned away from the light are left out, as are those outside the grid.
            if (L <= 0 || column < 0 || column >= AColumns || row < 0 || row >= ARows)
                continue;
            const std::size_t cell = std::size_t(row) * std::size_t(AColumns) + std::size_t(column);
            // A larger D is nearer, so the nearest lit point wins the cell; the initial 0 loses to
            // any point.
            if (D > depth[cell]) {
                depth[cell] = D;
                // L is at most about 1.41, which gives 11, the last index of Ramp; 0.5 gives 4, a
                // colon.
                characters[cell] = Ramp[qBound(0, Nearest(L * 8), int(Ramp.size()) - 1)];
            }
        }
    }
    for (int row = 0; row < ARows; ++row)
        rows.append(QString(&characters[std::size_t(row) * std::size_t(AColumns)], AColumns));
    // Only the rows that exist carry a credit.
    const QStringList credits { QStringLiteral("Donut - a torus drawn with characters"),
        QStringLiteral("Inkory - the editor control of Scrivelle") };
    for (int i = 0; i < credits.size() && i < rows.size(); ++i)
        rows[i] = credits[i];
    return rows;
}

void TEasterEgg::Tick()
{
    // Keeps a tick that arrives while a frame is still being set from starting another.
    if (FRunning)
        return;
    FRunning = true;
    // Without the focus the angles stand still, and the rotation later resumes where it stopped.
    if (FEditor && FEditor->hasFocus()) {
        FA += 0.07;
        FB += 0.03;
        const int columns = FEditor->CharWidth() > 0 ? int(FEditor->width() / FEditor->CharWidth()) : 0;
        const QStringList rows = Frame(FA, FB, columns, FEditor->VisibleLineCount());
        // Frames are no edit of the user's: no undo records, and the document stays
        // unmodified so that closing it never asks to save and hot exit keeps no copy.
        FEditor->UndoList()->Lock();
        FEditor->SetText(rows.join(u'\n'));
        FEditor->UndoList()->Unlock();
        FEditor->SetModified(false);
    }
    FRunning = false;
}
