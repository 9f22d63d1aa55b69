/*
 * Drives the chat window much as a user does, with a local HTTPS server giving the answers, and
 * checks the conversation tree, the message view, the requests sent and the conversations file. A
 * test types into a chat frame and sends; replies, drawing and the reading back of saved
 * conversations all go on in the event loop, so tests wait on IsTyping, Rendering or Restoring
 * before they look. Settings go through the shared options container, which the fixture fills
 * before a window opens. Popups and the message view are also tested on their own.
 */
#include "app/dialogs/toolwindows/ChatClient.h"
#include "app/dialogs/toolwindows/ChatForm.h"
#include "app/dialogs/toolwindows/ChatFrame.h"
#include "app/dialogs/toolwindows/ChatPopups.h"
#include "app/dialogs/toolwindows/ConversationsFile.h"
#include "app/foundation/FileUtils.h"
#include "tests/app/dialogs/toolwindows/ToolWindowsTestSupport.h"
#include "tests/app/foundation/FoundationTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

#include <functional>

namespace {

// Has far more entries than a screen has room for, so the popup's own height limit decides its
// size.
class TLongList : public TChatListPopup {
public:
    using TChatListPopup::TChatListPopup;

protected:
    QStringList Entries() const override
    {
        QStringList entries;
        for (int i = 0; i < 2000; ++i)
            entries << QStringLiteral("model %1").arg(i);
        return entries;
    }
};

// Long enough that bringing it back takes the window many turns, however fast they are.
constexpr int LongHistoryLength = 2000;

class ChatWindowTest : public ToolWindowsFixture {
protected:
    void SetUp() override
    {
        ToolWindowsFixture::SetUp();
        TOptionsContainer* options = OptionsContainer();
        options->SetAIChatAPI(QStringLiteral("OpenAI"));
        ASSERT_TRUE(options->SetAIChatAPIKey(QStringLiteral("sk-test")));
        options->SetAIChatBaseUrlOverride(FServer.Url("/v1"));
        // Replies are numbered, echo 1, echo 2 and so on, so a test can tell which request a reply
        // belongs to. The delay is read for each request and may be changed after SetUp.
        FServer.Respond = [this](const TTestHttpRequest& ARequest) {
            const QJsonObject body = QJsonDocument::fromJson(ARequest.Body).object();
            const QString reply = QStringLiteral("echo %1").arg(++FReplies);
            return TTestHttpAnswer {
                TestHttpResponse(200, "OK",
                    QJsonDocument(
                        QJsonObject { { "choices",
                            QJsonArray { QJsonObject { { "message", QJsonObject { { "content", reply } } } } } } })
                        .toJson()),
                FDelayMs
            };
        };
    }

    TAIChatForm* OpenWindow()
    {
        // The caller owns the window. The configuration that accepts the test server's certificate
        // is set here, before anything can be sent.
        auto* form = new TAIChatForm();
        form->OpenAI()->SslConfiguration = FServer.Trusting();
        form->show();
        return form;
    }
    static void Type(TAIChatChatFrame* AFrame, const QString& AText)
    {
        AFrame->MemoQuery()->setPlainText(AText);
        AFrame->Send();
    }

    // Two conversations of LongHistoryLength messages each, kept in the conversations file, which take
    // the window several turns to bring back; empty when the file could not be written.
    static TStoredConversations LongHistory()
    {
        // Also switches on saving, for the window that the test opens next.
        OptionsContainer()->SetAIChatSaveConversations(true);
        TStoredConversations conversations(2);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < LongHistoryLength; ++i)
                conversations[size_t(c)].Messages.push_back(
                    { QStringLiteral("c%1 m%2").arg(c).arg(i), i % 2 == 0 ? mkUser : mkAssistant });
        QString error;
        if (!WriteConversationsFile(ConversationsFilename(), conversations, error))
            return {};
        return conversations;
    }
    // Without a window, which would write its own conversations there when closed.
    static QString ConversationsFilename()
    {
        QString filename;
        GetDataFilename(dfAIChat, QString(), filename);
        return filename;
    }

    // As WaitFor, but looks after every pass of the event loop: a restore may otherwise
    // end within the time WaitFor lets the loop run before it looks.
    static bool WaitForEachTurn(const std::function<bool()>& ADone)
    {
        // The condition is asked again after the loop, so it should have no side effects, and a
        // timeout shows as false.
        QDeadlineTimer deadline(5000);
        while (!ADone() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        return ADone();
    }

    int FReplies = 0;
    // How long the server holds back a reply, in milliseconds.
    int FDelayMs = 0;
};

TEST_F(ChatWindowTest, AReplyIsListedUnderTheConversationThatAsked)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    QTreeWidget* tree = form->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    TAIChatChatFrame* first = form->GetSelectedChatFrame();
    // Keeps the reply away long enough for the second text and the new conversation to come first.
    FDelayMs = 200;
    Type(first, QStringLiteral("question"));
    EXPECT_TRUE(first->IsTyping());
    Type(first, QStringLiteral("second while typing"));
    form->ActionNewChat->trigger(); // the user moves on before the answer comes
    ASSERT_TRUE(WaitFor([&] { return !first->IsTyping(); }));

    EXPECT_EQ(FServer.Requests.size(), 1) << "no second request while one runs";
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The new conversation went to the top, which moved the one that asked to index 1.
    QTreeWidgetItem* asked = tree->topLevelItem(1);
    EXPECT_EQ(asked->data(0, TAIChatForm::tdMessage).toString(), u"question");
    ASSERT_EQ(asked->childCount(), 1);
    EXPECT_EQ(asked->child(0)->data(0, TAIChatForm::tdMessage).toString(), u"echo 1");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    // Question and answer; the text sent while the first request ran left no trace in the history.
    EXPECT_EQ(first->History().Messages().size(), 2u);
}

TEST_F(ChatWindowTest, ErrorsAreShownButNeverSentBack)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    FServer.Respond = [](const TTestHttpRequest&) {
        return TTestHttpAnswer { TestHttpResponse(400, "Bad", R"({"error":{"message":"model not found"}})") };
    };
    Type(frame, QStringLiteral("one"));
    ASSERT_TRUE(WaitFor([&] { return !frame->IsTyping(); }));
    // The question and the error both count as messages in the frame, although the error must not
    // go out with the next request.
    EXPECT_EQ(frame->MessageCount(), 2);
    // The end of the request does not mean that the view has drawn the error yet.
    ASSERT_TRUE(WaitFor([&] { return !frame->Rendering(); }));
    EXPECT_TRUE(frame->HtmlViewer()->toPlainText().contains(u"model not found"));

    Type(frame, QStringLiteral("two"));
    ASSERT_TRUE(WaitFor([&] { return !frame->IsTyping(); }));
    ASSERT_EQ(FServer.Requests.size(), 2);
    // The second request carries the earlier question along with the new one, so the error would
    // be in it too if the history had kept it.
    const QByteArray second = FServer.Requests[1].Body;
    EXPECT_FALSE(second.contains("model not found"));
    EXPECT_TRUE(second.contains("\"one\"") && second.contains("\"two\""));
}

TEST_F(ChatWindowTest, SendingTakesTheOptionsAndRefusesAnEmptyBudget)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    TOptionsContainer* options = OptionsContainer();
    // The option counts in tenths, so 3 is sent as 0.3. The first two models below get 1.0
    // whatever the option says, while the third, written with a capital letter, keeps 0.3: the
    // match depends on case.
    options->SetAIChatTemperature(3);
    struct Case {
        const char* Model;
        double Temperature;
    };
    for (const Case& c :
        { Case { "o3-mini", 1.0 }, Case { "gpt-5", 1.0 }, Case { "O3", 0.3 }, Case { "gpt-4o", 0.3 } }) {
        // The window is already open, so this also shows that the model is taken from the options
        // at the time of sending.
        options->SetAIChatModel(QLatin1String(c.Model));
        Type(frame, QStringLiteral("hi"));
        ASSERT_TRUE(WaitFor([&] { return !frame->IsTyping(); }));
        const QJsonObject body = QJsonDocument::fromJson(FServer.Requests.last().Body).object();
        EXPECT_EQ(body["model"].toString(), QLatin1String(c.Model));
        EXPECT_DOUBLE_EQ(body["temperature"].toDouble(), c.Temperature) << c.Model;
    }

    Type(frame, QStringLiteral("   "));
    EXPECT_FALSE(frame->IsTyping()) << "blank text sends nothing";

    // 5000 for the query out of 4000 in all leaves no room for any message. The limits are set
    // before the second window is opened.
    options->SetAIChatMaxTokensForQuery(5000);
    options->SetAIChatMaxTokensOfModel(4000);
    std::unique_ptr<TAIChatForm> tight(OpenWindow());
    TAIChatChatFrame* tightFrame = tight->GetSelectedChatFrame();
    const int requests = int(FServer.Requests.size());
    Type(tightFrame, QStringLiteral("hello"));
    EXPECT_FALSE(tightFrame->IsTyping());
    EXPECT_EQ(FServer.Requests.size(), requests);
    EXPECT_EQ(tightFrame->MessageCount(), 2) << "an error message instead of a request";
}

TEST_F(ChatWindowTest, ConversationsComeBackAfterARestart)
{
    OptionsContainer()->SetAIChatSaveConversations(true);
    {
        // Closing the window at the end of this block writes the file that the next window reads.
        std::unique_ptr<TAIChatForm> form(OpenWindow());
        TAIChatChatFrame* frame = form->GetSelectedChatFrame();
        Type(frame, QStringLiteral("remember <b>me</b>"));
        ASSERT_TRUE(WaitFor([&] { return !frame->IsTyping(); }));
        // Leaves an empty conversation above the one with messages, which is therefore looked up
        // at index 1 after the restart.
        form->ActionNewChat->trigger();
    }
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring(); }));
    QTreeWidget* tree = form->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem* kept = tree->topLevelItem(1);
    EXPECT_EQ(kept->data(0, TAIChatForm::tdMessage).toString(), u"remember <b>me</b>");
    // The first message is the tree item itself, so the reply is its one child.
    ASSERT_EQ(kept->childCount(), 1);
    EXPECT_FALSE(kept->child(0)->data(0, TAIChatForm::tdIsUser).toBool());
    TAIChatChatFrame* frame = form->GetChatFrame(kept->data(0, TAIChatForm::tdChatGUID).toString());
    // Once the messages are back in the frame, the view still has to draw them before its text can
    // be read.
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring() && !frame->Rendering(); }));
    EXPECT_TRUE(frame->HtmlViewer()->toPlainText().contains(u"remember <b>me</b>")) << "markup shown as text";
    EXPECT_EQ(frame->History().Messages().size(), 2u);
}

TEST_F(ChatWindowTest, AnUnreadableFileIsReportedAndLeftAlone)
{
    OptionsContainer()->SetAIChatSaveConversations(true);
    TErrorCollector errors;
    // Not made by OpenWindow, because the damaged file has to be in place before the window is
    // shown and starts reading.
    std::unique_ptr<TAIChatForm> form(new TAIChatForm());
    const QString filename = form->ConversationsFilename();
    {
        // The block closes the file, so its content is written out before the window reads it.
        QFile file(filename);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip archive");
    }
    form->show();
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring(); }));
    EXPECT_EQ(errors.Messages.size(), 1);
    EXPECT_EQ(form->Tree()->topLevelItemCount(), 1) << "a new conversation";
    // Closing a window normally saves its conversations; after a failed read it must leave the old
    // file as it was.
    form.reset();
    QFile file(filename);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a zip archive"));
}

TEST_F(ChatWindowTest, PopupsListWhatHasAKeyAndStayOnTheScreen)
{
    TOptionsContainer* options = OptionsContainer();
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TPopupAIChatAPIDialog api(form.get());
    api.Popup(nullptr);
    EXPECT_EQ(api.List()->count(), 1) << "only OpenAI has a key";
    EXPECT_EQ(api.List()->item(0)->text(), u"OpenAI");
    api.hide();

    options->SetAIChatModel(QStringLiteral("my-own-model"));
    TPopupAIChatModelDialog models(form.get());
    // The popup asks for the selected value through this callback and makes the entry with that
    // text the current one. The name comes from the option set above.
    models.OnGetSelected = [](QString& AValue) { AValue = QStringLiteral("my-own-model"); };
    models.Popup(nullptr);
    ASSERT_NE(models.List()->currentItem(), nullptr);
    EXPECT_EQ(models.List()->currentItem()->text(), u"my-own-model");

    TLongList longList(form.get());
    longList.Popup(nullptr);
    EXPECT_LE(longList.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    bool escaped = false;
    models.OnPopupClose = [&](bool AEsc) { escaped = AEsc; };
    // sendEvent delivers at once, so the event may live on the stack and the effects can be
    // checked right after it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&models, &escape);
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(models.isVisible());
}

TEST_F(ChatWindowTest, SliderValuesShowWithAFullStopInAnyLocale)
{
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. German would write these values with a comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    // The slider counts in tenths: 7 is 0.7 and -15 is -1.5.
    EXPECT_EQ(TPopupAIChatOptionsDialog::ValueText(7), u"0.7");
    EXPECT_EQ(TPopupAIChatOptionsDialog::ValueText(-15), u"-1.5");
    QLocale::setDefault(saved);

    TPopupAIChatOptionsDialog dialog(nullptr);
    dialog.TrackBarTemperature->setValue(12);
    dialog.reject();
    EXPECT_EQ(OptionsContainer()->AIChatTemperature(), 10) << "Cancel stores nothing";
}

// Every fragment of the view's units, in order.
void ForEachFragment(const TChatView* AView, const std::function<void(const QTextFragment&)>& AVisit)
{
    // A unit is a document of its own, so the walk goes from unit to block to fragment. An empty
    // block has no fragments and is passed over.
    for (int unit = 0; unit < AView->UnitCount(); ++unit)
        for (QTextBlock block = AView->UnitDocument(unit)->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                AVisit(it.fragment());
}

// The names of the anchors in the view, with the picture each carries ("" for none).
QMap<QString, QString> Anchors(const TChatView* AView)
{
    // Where several fragments carry the same name, the last one decides the picture.
    QMap<QString, QString> anchors;
    ForEachFragment(AView, [&](const QTextFragment& AFragment) {
        const QTextCharFormat format = AFragment.charFormat();
        for (const QString& name : format.anchorNames())
            anchors[name] = format.isImageFormat() ? format.toImageFormat().name() : QString();
    });
    return anchors;
}

TEST_F(ChatWindowTest, MessagesCarryAnchorsAndIconsAndCopyWithoutMarkers)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    frame->NewMessage(QStringLiteral("alpha"), mkUser, true);
    frame->NewMessage(QStringLiteral("beta"), mkAssistant, true);
    ASSERT_TRUE(WaitFor([&] { return !frame->Rendering(); }));
    const QMap<QString, QString> anchors = Anchors(frame->HtmlViewer());
    // The question mark is what a missing anchor would give, which keeps it apart from an anchor
    // without a picture.
    EXPECT_EQ(anchors.value(QStringLiteral("AIChatDocPos=0"), QStringLiteral("?")), QString()) << "the user's: no icon";
    EXPECT_EQ(anchors.value(QStringLiteral("AIChatDocPos=1")), u"SVG2");
    // The selection takes in the anchors and the icon as well, so the copy has to leave the
    // markers out.
    frame->HtmlViewer()->SelectAll();
    frame->CopyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"alpha") && copied.contains(u"beta"));
    EXPECT_FALSE(copied.contains(u"AIChatDocPos"));
}

TEST_F(ChatWindowTest, ScrollingToAMessageFindsItsAnchor)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    for (int i = 0; i < 60; ++i)
        frame->NewMessage(QStringLiteral("message %1\nsecond line").arg(i), i % 2 ? mkAssistant : mkUser, false);
    ASSERT_TRUE(WaitFor([&] { return !frame->Rendering(); }));
    QScrollBar* bar = frame->HtmlViewer()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Below any scroll value, so position 0 passes even when the bar stands at 0. After that a
    // later message has to lie further down.
    int previous = -1;
    for (int position : { 0, 20, 40 }) {
        frame->ScrollToMessage(position);
        EXPECT_GT(bar->value(), previous) << position;
        // Reads the text close to the top of the view, where the message scrolled to has to be.
        const QString top = frame->HtmlViewer()->TextAt(QPoint(60, 30), 2);
        EXPECT_TRUE(top.contains(QStringLiteral("message %1").arg(position)))
            << position << " shows " << top.toStdString();
        previous = bar->value();
    }
}

TEST_F(ChatWindowTest, ALongAnswerIsReadWithTheViewsStylesLikeAShortOne)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    const QString sample = QStringLiteral("Like this:\n```\ntotal += i;\n```\nThe **sum** is in `total`.\n");
    QString longText;
    // Repeats the sample until the text is over 71680 characters, so the long message has the same
    // kinds of text as the short one.
    while (longText.size() <= 70 * 1024) // read on a worker thread
        longText += sample;
    frame->NewMessage(sample, mkAssistant, false);
    frame->NewMessage(longText + QStringLiteral("the end"), mkAssistant, false);
    ASSERT_TRUE(WaitFor([&] { return !frame->Rendering(); }));
    // The format of each kind of text in the first (short) message and in the last piece
    // of the long one.
    auto formatOf = [&](const QString& AText, bool ALast) {
        QTextCharFormat found;
        bool seen = false;
        ForEachFragment(frame->HtmlViewer(), [&](const QTextFragment& AFragment) {
            // A fragment is a run of one character format, so the bold word and the code are
            // fragments of their own and can be matched by their whole text. Without ALast the
            // first match is kept, with it the last.
            if (AFragment.text() == AText && (ALast || !seen)) {
                found = AFragment.charFormat();
                seen = true;
            }
        });
        return found;
    };
    // One text for each kind of styling: code block, bold and inline code.
    for (const QString& text : { QStringLiteral("total += i;"), QStringLiteral("sum"), QStringLiteral("total") }) {
        const QTextCharFormat shortFormat = formatOf(text, false);
        const QTextCharFormat longFormat = formatOf(text, true);
        EXPECT_EQ(longFormat.fontFamilies(), shortFormat.fontFamilies()) << text.toStdString();
        EXPECT_EQ(longFormat.fontWeight(), shortFormat.fontWeight()) << text.toStdString();
        EXPECT_EQ(longFormat.foreground(), shortFormat.foreground()) << text.toStdString();
    }
    // Equal formats could also mean that neither message got its styles, or that nothing was
    // found, so the font and weight are checked by value too.
    EXPECT_TRUE(formatOf(QStringLiteral("total += i;"), true).fontFamilies().toStringList().contains(u"Consolas"));
    EXPECT_EQ(formatOf(QStringLiteral("sum"), true).fontWeight(), QFont::Bold);
    EXPECT_TRUE(frame->HtmlViewer()->toPlainText().trimmed().endsWith(u"the end"));
}

// A long answer is cut into units laid out beside the window: its end shows at once,
// the view scrolls over all of it, and finding and copying reach into any unit.
TEST_F(ChatWindowTest, ALongAnswerShowsItsEndAndIsFoundAndCopiedAcrossUnits)
{
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 of a long answer\n").arg(i);
    frame->NewMessage(text + QStringLiteral("the very end"), mkAssistant, true);
    // Shown is waited for before Rendering ends: the end of the answer has to be in view while
    // other units may still be on their way.
    ASSERT_TRUE(WaitFor([&] { return frame->Shown(); }));
    TChatView* view = frame->HtmlViewer();
    EXPECT_GT(view->UnitCount(), 10);
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // Ten pixels for each of the 3000 lines. The range has to cover the whole answer even where
    // units are not laid out yet, or the bar would jump as they arrive.
    EXPECT_GT(bar->maximum(), 3000 * 10) << "scrolls over the whole answer";
    ASSERT_TRUE(WaitFor([&] { return !frame->Rendering(); }));
    EXPECT_EQ(bar->value(), bar->maximum()) << "still at the end once every unit is laid out";
    // Reads a line just above the lower edge of the view, which shows that the text itself is at
    // its end, not just the bar.
    EXPECT_TRUE(view->TextAt(QPoint(60, view->viewport()->height() - 12), 1).contains(u"the very end"));

    ASSERT_TRUE(frame->Find(QStringLiteral("line 1234 of")));
    EXPECT_EQ(view->SelectedText(), u"line 1234 of");
    EXPECT_LT(bar->value(), bar->maximum()) << "scrolled to what was found";
    ASSERT_TRUE(frame->Find(QStringLiteral("line 2999 of"))) << "finds on from the last match";
    EXPECT_FALSE(frame->Find(QStringLiteral("line 1234 of")));
    view->SelectAll();
    const QString all = view->SelectedText().trimmed();
    EXPECT_TRUE(all.contains(u"line 0 of") && all.contains(u"line 1500 of") && all.endsWith(u"the very end"));
    // The message has 3000 line breaks of its own, and the copied text is expected to have one
    // more.
    EXPECT_EQ(all.count(QLatin1Char('\n')), 3000 + 1) << "no line lost or doubled where units meet";
}

} // namespace

TEST_F(ChatWindowTest, ALongHistoryComesBackInOrderAndWholeWhenClosedMidway)
{
    const TStoredConversations written = LongHistory();
    ASSERT_FALSE(written.empty());
    QString error;

    // A failed ASSERT leaves just this lambda, which must return nothing for it to compile; the
    // test goes on after the call. Texts are compared without blanks at their ends.
    auto expectWhole = [&](const TStoredConversations& AConversations) {
        ASSERT_EQ(AConversations.size(), 2u);
        for (size_t c = 0; c < 2; ++c) {
            ASSERT_EQ(AConversations[c].Messages.size(), size_t(LongHistoryLength));
            for (size_t i = 0; i < size_t(LongHistoryLength); ++i)
                ASSERT_EQ(AConversations[c].Messages[i].Text.trimmed(), written[c].Messages[i].Text);
        }
    };
    // Closed while messages still come back: what is written is the whole history.
    {
        std::unique_ptr<TAIChatForm> form(OpenWindow());
        // Stops as soon as the first message is back, so the window is destroyed with most of the
        // history still to come.
        ASSERT_TRUE(WaitForEachTurn(
            [&] { return form->GetSelectedChatFrame() && form->GetSelectedChatFrame()->MessageCount() > 0; }));
        EXPECT_TRUE(form->Restoring()) << "restoring takes several turns";
    }
    TStoredConversations read;
    ASSERT_TRUE(ReadConversationsFile(ConversationsFilename(), read, error)) << error.toStdString();
    expectWhole(read);

    // Left to finish: every message is listed under its conversation, in order.
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring(); }));
    QTreeWidget* tree = form->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // A conversation's first message is its tree item and the others are children: 2000 messages
    // give 1999 children, and child i holds message i + 1.
    for (int c = 0; c < 2; ++c) {
        const QTreeWidgetItem* conversation = tree->topLevelItem(c);
        EXPECT_EQ(conversation->data(0, TAIChatForm::tdMessage).toString(), written[size_t(c)].Messages[0].Text);
        ASSERT_EQ(conversation->childCount(), LongHistoryLength - 1);
        for (int i = 0; i < LongHistoryLength - 1; ++i) {
            ASSERT_EQ(conversation->child(i)->data(0, TAIChatForm::tdMessage).toString(),
                written[size_t(c)].Messages[size_t(i) + 1].Text);
            ASSERT_EQ(conversation->child(i)->data(0, TAIChatForm::tdMessagePos).toInt(), i + 1);
        }
    }
    // A new message after the restore goes after the restored ones.
    TAIChatChatFrame* frame = form->GetChatFrame(tree->topLevelItem(0)->data(0, TAIChatForm::tdChatGUID).toString());
    Type(frame, QStringLiteral("one more"));
    ASSERT_TRUE(WaitFor([&] { return !frame->IsTyping(); }));
    const QTreeWidgetItem* first = tree->topLevelItem(0);
    // The 1999 restored children, the new question and its reply make 2001. The question is at
    // index 1999, straight after the restored ones.
    ASSERT_EQ(first->childCount(), LongHistoryLength + 1);
    EXPECT_EQ(first->child(LongHistoryLength - 1)->data(0, TAIChatForm::tdMessage).toString(), u"one more");
}

TEST_F(ChatWindowTest, AConversationDeletedWhileItComesBackLeavesTheOthers)
{
    // Both conversations are long, so the first is still coming back when it is deleted.
    ASSERT_FALSE(LongHistory().empty());
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    ASSERT_TRUE(WaitForEachTurn(
        [&] { return form->GetSelectedChatFrame() && form->GetSelectedChatFrame()->MessageCount() > 0; }));
    ASSERT_TRUE(form->Restoring());
    // Messages of the deleted conversation that are still to come must not turn up under the other
    // one, whose title and count are checked below.
    form->DeleteSelectedConversation(); // the first
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring(); }));
    QTreeWidget* tree = form->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, TAIChatForm::tdMessage).toString(), u"c1 m0");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), LongHistoryLength - 1);
}

TEST_F(ChatWindowTest, ARestoredHistoryReachesTheViewInBatches)
{
    // Each change of the scroll range queues a relayout of the scroll area, and all that
    // were queued in a turn run together: one per message would freeze the window.
    ASSERT_FALSE(LongHistory().empty());
    std::unique_ptr<TAIChatForm> form(OpenWindow());
    // Waits for no more than the frame itself, so that the counting starts while messages are
    // still coming in.
    ASSERT_TRUE(WaitFor([&] { return form->GetSelectedChatFrame() != nullptr; }));
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    int rangeChanges = 0;
    QObject::connect(
        frame->HtmlViewer()->verticalScrollBar(), &QAbstractSlider::rangeChanged, [&rangeChanges] { ++rangeChanges; });
    ASSERT_TRUE(WaitFor([&] { return !form->Restoring() && !frame->Rendering(); }));
    // These messages are short, so each is one unit. Fewer than 500 range changes for 2000 units
    // means that many units go in together.
    EXPECT_EQ(frame->HtmlViewer()->UnitCount(), LongHistoryLength);
    EXPECT_LT(rangeChanges, LongHistoryLength / 4);
    EXPECT_TRUE(frame->HtmlViewer()->toPlainText().contains(QStringLiteral("c0 m%1").arg(LongHistoryLength - 1)));
}

TEST_F(ChatWindowTest, UnitsOnTheirWayDuringAResizeEndAtTheNewWidth)
{
    TChatView view(nullptr);
    view.resize(700, 400);
    view.show();
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 with enough words to wrap in a narrow view\n").arg(i);
    // The event loop does not run between this and the resize, so the view has had no turn to
    // finish the units at the first width.
    view.AddMessages({ { ChatUnitSources(mkAssistant, 0, text), QString(), false } });
    view.resize(300, 400); // most units are still waiting for a worker, at the old width
    ASSERT_TRUE(WaitFor([&] { return !view.Building(); }));
    ASSERT_GT(view.UnitCount(), 20);
    // A unit built for the old width and put in as it came would still have that width here, so
    // the view has to lay it out again.
    for (int i = 0; i < view.UnitCount(); ++i)
        ASSERT_EQ(view.UnitDocument(i)->textWidth(), view.viewport()->width()) << "unit " << i;
}
