#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// Shows the progress of a long operation done on the user-interface thread. While it
// exists every other window of the program is disabled (so none takes a command) and
// the cursor is the hourglass; the caller polls Cancelled() and lets the dialog keep
// the interface alive through GaugeAddProgress or SetProgress. Cancel turns the
// button into OK (with ChangeCancelToOK); WaitUntilClosed then waits in an event loop
// for OK or the end of the program.
class TProgressDialog : public TBaseDialog {
    Q_OBJECT
public:
    TProgressDialog(
        QWidget* AOwner, int AMin, int AMax, const QString& AProgressMessage, bool AShowOutput, bool AShowButton);
    // A marquee bar: no known amount of work.
    TProgressDialog(QWidget* AOwner, const QString& AProgressMessage, bool AShowOutput, bool AShowButton);
    ~TProgressDialog() override;

    bool Cancelled() const { return FCancelled; }
    bool Closed() const { return FClosed; }
    bool ChangeCancelToOK() const { return FChangeCancelToOK; }
    void SetChangeCancelToOK(bool AValue) { FChangeCancelToOK = AValue; }
    QString GaugeTextToPrint() const { return FGaugeTextToPrint; }
    void SetGaugeTextToPrint(const QString& AValue);
    int Max() const { return FMax; }
    void SetMax(int AValue);
    int Min() const { return FMin; }
    void SetMin(int AValue);
    QString ProgressMessage() const { return FProgressMessage; }
    void SetProgressMessage(const QString& AValue);
    int Value() const { return FValue; }
    void SetValue(int AValue);

    void SetProgress(int AValue, const QString& AProgressMessage = QString());
    void AddMemo(const QString& AText);
    void Completed(); // the button reads "OK"
    void Maximized(); // a normal bar at its maximum
    void WaitUntilClosed();
    // Adds to the percentage gauge; at most once a second the interface catches up.
    void GaugeAddProgress(qint64 AAddValue);
    void SetGaugeMaximum(qint64 AValue);

    bool IsMarquee() const;
    QPushButton* Button() const { return FButton; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QProgressBar* Gauge() const { return FGauge; }
    QPlainTextEdit* Memo() const { return FMemo; }

signals:
    void OKClicked();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Build(QWidget* AOwner, bool AShowOutput, bool AShowButton);
    void UpdateBarStyle();
    void ButtonClicked();

    bool FCancelled = false;
    bool FChangeCancelToOK = true;
    bool FClosed = false;
    bool FIsOK = false;
    qint64 FGaugePercentDone = -1;
    qint64 FGaugeValue = 0;
    qint64 FGaugeMaximum = 100;
    QString FGaugeTextToPrint;
    int FMax = 0;
    int FMin = 0;
    QString FProgressMessage;
    qint64 FTickCount = 0;
    qint64 FProcessedAt = 0;
    QPointer<QWidget> FOwner;
    int FValue = 0;
    bool FCursorOverridden = false;
    QList<QPointer<QWidget>> FDisabledWindows;

    QLabel* FLabelProgress = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QProgressBar* FGauge = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    QPushButton* FButton = nullptr;
    QWidget* FPanelButton = nullptr;
};
