#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
class TCustomInkory;

// A rotating torus drawn with characters into an editor control, one frame every 50 ms
// while the control has the focus. A child of the control: it goes with the tab.
class TEasterEgg : public QObject {
    Q_OBJECT
public:
    explicit TEasterEgg(TCustomInkory* AEditor);
    ~TEasterEgg() override;

    // One frame of AColumns x ARows at the angles A and B; rows without their line break.
    static QStringList Frame(double A, double B, int AColumns, int ARows);
    void Tick(); // the timer's handler; public so that a frame can be asked for at once

    double FA = 1.0;
    double FB = 1.0;

private:
    TCustomInkory* FEditor;
    bool FRunning = false;
    QTimer* FTimer;
};
