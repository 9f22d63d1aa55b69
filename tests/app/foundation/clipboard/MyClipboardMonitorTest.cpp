/*
 * Checks when clipboard monitors call their OnChange handlers. Setting the clipboard in the same
 * program reports at once, so the counters can be read on the next line without running an event
 * loop.
 */
#include "app/foundation/clipboard/MyClipboardMonitor.h"
#include "platform/runtime/Exception.h"
#include "tests/app/foundation/FoundationTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

TEST(MyClipboardMonitor, ReportsEachChangeToEveryMonitorUntilDisabled)
{
    int first = 0, second = 0;
    TMyClipboardMonitor a, b;
    // Counts only calls that name this monitor as the sender.
    a.OnChange = [&](QObject* ASender) { first += ASender == &a; };
    b.OnChange = [&](QObject*) { ++second; };
    QApplication::clipboard()->setText("one");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    a.SetEnabled(false);
    QApplication::clipboard()->setText("two");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    a.SetEnabled(true); // rejoining reports the content at once
    EXPECT_EQ(first, 2);
    QApplication::clipboard()->setText("three");
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
}

TEST(MyClipboardMonitor, SecretContentIsSkipped)
{
    TMyClipboardMonitor monitor;
    int changes = 0;
    monitor.OnChange = [&](QObject*) { ++changes; };
    auto* data = new QMimeData;
    data->setText("hunter2");
    // Password managers set this type to mark content that should not be recorded.
    data->setData("x-kde-passwordManagerHint", "secret");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(changes, 0);
    QApplication::clipboard()->setText("plain");
    EXPECT_EQ(changes, 1);
}

TEST(MyClipboardMonitor, AHandlerExceptionIsReportedAndDoesNotEscape)
{
    // Must exist before the handler throws, so that it can collect the reported message.
    TErrorCollector errors;
    TMyClipboardMonitor monitor;
    monitor.OnChange = [](QObject*) { throw Exception("handler failed"); };
    EXPECT_NO_THROW(QApplication::clipboard()->setText("boom"));
    EXPECT_EQ(errors.Messages, QStringList { "handler failed" });
}
