/*
 * Checks how a reducer's outputs reach the scene through `EditorSceneDelegate`: with no delegate
 * set, with one set by the test, and with the live and preview values. A small reducer tells an
 * output and then sends itself an action, so a test sees both that the output was told and that
 * the effect went on. Reports of a missing delegate pass through StoreKit's shared issue sink,
 * which a scoped capture takes over while such reports are being counted.
 */
#include <EditorFeature/UI/SceneOutput/EditorSceneDelegate.h>

#include <StoreKit/StoreKit.h>
#include <StoreKit/TestStore.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using namespace EditorFeature;
using StoreKit::TestStore;

namespace {

// A screen that sends the editor's outputs the way its reducers do, and counts each effect that went on past
// its output.
struct SenderReducer {
    // `asked` rises in the reduce that starts an output and `after` when `WentOn` comes back, so
    // the two are equal once every output has run its course.
    struct State {
        int asked = 0;
        int after = 0;
        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(asked, after)
    };
    struct ExportTapped {
        EditorExportAsk ask = EditorExportAsk::show;
        bool operator==(const ExportTapped&) const = default;
        STOREKIT_FIELDS(ask)
    };
    struct AloneSwitched {
        bool alone = false;
        bool operator==(const AloneSwitched&) const = default;
        STOREKIT_FIELDS(alone)
    };
    struct WentOn {
        bool operator==(const WentOn&) const = default;
    };
    using Action = std::variant<ExportTapped, AloneSwitched, WentOn>;
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const Action& action) const
    {
        if (const auto* tapped = std::get_if<ExportTapped>(&action)) return told(state, EditorSceneOutput::exportVideo(tapped->ask));
        if (const auto* switched = std::get_if<AloneSwitched>(&action)) {
            return told(state, EditorSceneOutput::pictureAlone(switched->alone));
        }
        // Only `WentOn` is left at this point; a new action added to the variant without its own
        // branch would be counted as one.
        ++state.after;
        return {};
    }

    // Counts the output, then chains the two effects in order. `WentOn` is sent only once the
    // telling effect has ended, so its arrival shows that the delegate, set or not, did not stop
    // the chain.
    static Effect told(State& state, EditorSceneOutput output)
    {
        ++state.asked;
        return Effect::concatenate(EditorSceneDelegate::telling<Action>(output), Effect::send(WentOn{}));
    }
};

// Collects the issues reported while it lives, in place of failing the test.
class IssueCapture {
public:
    IssueCapture()
    {
        // The text is copied into a string, since a view need not stay valid after the call. The
        // sink holds this object's address.
        StoreKit::setTestIssueSink([this](std::string_view text) { issues.emplace_back(text); });
    }
    ~IssueCapture()
    {
        // Puts in a sink that fails the test, not whichever one was there before, so captures must
        // not be nested. It also drops the closure that points at this object before the object
        // goes.
        StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    }
    // A copy would not be the object the sink writes to. Deleting the copy also leaves the class
    // without a move.
    IssueCapture(const IssueCapture&) = delete;
    IssueCapture& operator=(const IssueCapture&) = delete;

    std::vector<std::string> issues;
};

// Compared as a whole, so any change to the reported wording has to be made here too.
const std::string misuse = "EditorSceneDelegate was used without being overridden.";

} // namespace

TEST(EditorSceneDelegate, WithoutADelegateEachOutputReportsOneIssueAndTheScreenGoesOn)
{
    // Declared before the store and so destroyed after it, which keeps the sink valid while the
    // store is torn down.
    IssueCapture capture;
    TestStore<SenderReducer> store(SenderReducer::State{});
    store.send(SenderReducer::ExportTapped{EditorExportAsk::toggle}, [](auto& state) { state.asked = 1; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 1; });
    EXPECT_EQ(capture.issues, std::vector<std::string>{misuse});

    store.send(SenderReducer::AloneSwitched{true}, [](auto& state) { state.asked = 2; });
    // Sent before the first `WentOn` is received, so two of them are waiting; they are received
    // one by one and take `after` to 2, then 3.
    store.send(SenderReducer::ExportTapped{EditorExportAsk::show}, [](auto& state) { state.asked = 3; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 2; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 3; });
    // Three outputs give three equal entries: the report is made per use, not once per store.
    EXPECT_EQ(capture.issues, (std::vector<std::string>{misuse, misuse, misuse}));
}

TEST(EditorSceneDelegate, TheSetDelegateGetsEveryOutputInOrderOnTheGuiThread)
{
    // The delegate holds references to these two locals, so they are declared before the store and
    // outlive it.
    std::vector<EditorSceneOutput> outputs;
    bool offTheGuiThread = false;
    TestStore<SenderReducer> store(SenderReducer::State{}, {}, [&](StoreKit::DependencyValues& values) {
        values.set(EditorSceneDelegate{[&](const EditorSceneOutput& output) {
            // `|=` keeps an earlier wrong thread on record even if later calls are on the right
            // one. The application object must already exist, as its thread is read here.
            offTheGuiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
            outputs.push_back(output);
        }});
    });
    store.send(SenderReducer::ExportTapped{EditorExportAsk::show}, [](auto& state) { state.asked = 1; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 1; });
    store.send(SenderReducer::AloneSwitched{true}, [](auto& state) { state.asked = 2; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 2; });
    store.send(SenderReducer::AloneSwitched{false}, [](auto& state) { state.asked = 3; });
    store.receive(SenderReducer::WentOn{}, [](auto& state) { state.after = 3; });
    EXPECT_EQ(outputs, (std::vector<EditorSceneOutput>{EditorSceneOutput::exportVideo(EditorExportAsk::show),
                                                       EditorSceneOutput::pictureAlone(true),
                                                       EditorSceneOutput::pictureAlone(false)}));
    EXPECT_FALSE(offTheGuiThread);
}

// The delegates are called directly, with no store between, so any captured issue could come only
// from the values themselves.
TEST(EditorSceneDelegate, TheLiveAndPreviewValuesDropOutputsAndRaiseNothing)
{
    IssueCapture capture;
    for (const auto& delegate : {EditorSceneDelegate::liveValue(), EditorSceneDelegate::previewValue()}) {
        delegate.handle(EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
        delegate.handle(EditorSceneOutput::pictureAlone(true));
    }
    EXPECT_TRUE(capture.issues.empty());
    // Outputs of the same kind must differ by what they carry, or the ordered comparison in the
    // test above could pass with wrong values.
    EXPECT_NE(EditorSceneOutput::exportVideo(EditorExportAsk::show), EditorSceneOutput::exportVideo(EditorExportAsk::toggle));
    EXPECT_NE(EditorSceneOutput::pictureAlone(true), EditorSceneOutput::pictureAlone(false));
}
