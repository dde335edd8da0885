/*
 * Checks how dropped files are gathered, from the drag data or else from providers that may answer
 * at once, late or twice. The tests hand fake providers to drop(), which starts the read, waits
 * for the completion and records it in an Outcome for the test to inspect. An application object
 * must exist, since the completion's thread is compared with its thread.
 */
#include <DesignKit/DroppedFiles.h>

#include "TestSupport.h"

#include <QMimeData>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace DesignKit;

namespace {

DroppedFiles::ItemProvider delivering(std::optional<QUrl> url)
{
    return [url](auto deliver) { deliver(url); };
}

// Answers later, from another thread, as a slow provider would.
DroppedFiles::ItemProvider deliveringFromAnotherThread(std::optional<QUrl> url)
{
    // Both values are captured by copy because the detached thread can outlive this call.
    return [url](auto deliver) { std::thread([url, deliver] { deliver(url); }).detach(); };
}

struct Outcome {
    int calls = 0;
    std::vector<QUrl> urls;
    bool onGuiThread = false;
};

void drop(std::vector<DroppedFiles::ItemProvider> providers, const QMimeData* data, Outcome& outcome)
{
    DroppedFiles::files(std::move(providers), data, [&outcome](std::vector<QUrl> urls) {
        ++outcome.calls;
        outcome.urls = std::move(urls);
        outcome.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    // The completion never runs before files() returns.
    EXPECT_EQ(outcome.calls, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.calls > 0; }, 20000));
    // Gives a second completion, if one is queued, the chance to run and be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onGuiThread);
}

const QUrl a = QUrl::fromLocalFile("/videos/a.mov");
const QUrl b = QUrl::fromLocalFile("/videos/b b.mp4");
const QUrl c = QUrl::fromLocalFile("/pictures/c.png");

} // namespace

TEST(DroppedFiles, DragDataWinsOverProvidersInItsOwnOrder)
{
    QMimeData data;
    // The web address is left out, while the order and the repeated b are kept.
    data.setUrls({b, QUrl("https://example.org/x.mov"), a, b});
    EXPECT_EQ(DroppedFiles::dragged(&data), (std::vector<QUrl>{b, a, b}));
    Outcome outcome;
    drop({delivering(c)}, &data, outcome);
    EXPECT_EQ(outcome.urls, (std::vector<QUrl>{b, a, b}));
}

TEST(DroppedFiles, ProvidersAreReadInOrderSkippingAddressesAndFailures)
{
    QMimeData data;
    // Drag data without a local file does not win, so the providers are read.
    data.setUrls({QUrl("https://example.org/page")});
    Outcome outcome;
    // The place in the list decides, not the time of arrival: a comes first although its provider
    // answers from another thread.
    drop({deliveringFromAnotherThread(a), delivering(QUrl("https://example.org/x.mov")), delivering(std::nullopt),
          deliveringFromAnotherThread(c), delivering(a)},
         &data, outcome);
    EXPECT_EQ(outcome.urls, (std::vector<QUrl>{a, c, a}));
}

TEST(DroppedFiles, NothingDroppedStillAnswersOnce)
{
    Outcome empty;
    drop({}, nullptr, empty);
    EXPECT_TRUE(empty.urls.empty());

    QMimeData text;
    text.setText("just words");
    Outcome noFiles;
    drop({}, &text, noFiles);
    EXPECT_TRUE(noFiles.urls.empty());
}

TEST(DroppedFiles, AProviderAnsweringTwiceIsHeardOnce)
{
    Outcome outcome;
    drop({[](auto deliver) {
              // Only the first answer counts; b must neither appear nor stand in for the next
              // provider's answer.
              deliver(std::optional<QUrl>(a));
              deliver(std::optional<QUrl>(b));
          },
          delivering(c)},
         nullptr, outcome);
    EXPECT_EQ(outcome.urls, (std::vector<QUrl>{a, c}));
}
