/*
 * Reads and writes the new-recording options in a defaults suite, one key per option except sound,
 * which takes two. choices() may write as well as read: a stored frame rate or countdown that is
 * not on offer is replaced by the nearest one that is. keep() stores a single changed option and
 * leaves the others alone. Both pick the suite anew on each call, and a failed set is logged, not
 * reported to the caller.
 */
#include "RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSource.h"

#include <FoundationKit/Log.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace RecordingFeature {

namespace {

constexpr const char* fpsKey = "fps";
constexpr const char* countdownKey = "countdown";
constexpr const char* systemSoundKey = "recordsSystemSound";
constexpr const char* microphoneKey = "recordsMicrophone";
constexpr const char* webcamKey = "webcam";

void written(bool done, const char* key)
{
    if (!done) qCWarning(FoundationKit::logCategory("recording"), "The option %s could not be stored.", key);
}

// How a countdown or a rate reads to a person.
using Said = std::string (*)(std::int64_t);

std::string countdownSaid(std::int64_t seconds)
{
    // Zero seconds means no countdown, and one second takes the singular.
    if (seconds == 0) return "none";
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string fpsSaid(std::int64_t fps) { return std::to_string(fps) + " fps"; }

// A stored number that is none of the choices the new-recording screen offers is read as the nearest of them,
// and kept so: the window then shows what the take will use, and says what it found.
std::optional<int> offered(FoundationKit::DefaultsSuite& suite, const char* key, const char* named, Said said,
                           std::initializer_list<int> choices)
{
    const auto value = suite.integer(key);
    // An option never stored stays none; no default is put in its place here.
    if (!value) return std::nullopt;
    int nearest = *choices.begin();
    for (int choice : choices) {
        // The difference is taken in floating point because a stored 64-bit number near the limits
        // could overflow an integer subtraction.
        const auto distance = [&](int to) { return std::abs(static_cast<long double>(*value) - to); };
        // A tie keeps the earlier choice, as only a smaller distance replaces it: a rate of 45
        // lies 15 from both 30 and 60 and becomes 30. A countdown of 2 becomes 3.
        if (distance(choice) < distance(nearest)) nearest = choice;
    }
    // Written back only when it differs, so once the write succeeds later reads find an offered
    // value and do not warn again.
    if (*value != nearest) {
        qCWarning(FoundationKit::logCategory("recording"), "The option %s was %lld, which is not offered; it is now %d.",
                  key, static_cast<long long>(*value), nearest);
        const std::string what = std::string(named) + " of " + said(*value) + " is now " + said(nearest);
        written(suite.replaceNotAllowed(key, std::int64_t(nearest), what), key);
    }
    return nearest;
}

} // namespace

FoundationKit::DefaultsSuite& CaptureChoicesLocalDataSource::suite() const
{
    if (!suiteName && !folder) return FoundationKit::DefaultsSuite::tavro();
    // A folder without a suite name keeps the process's own suite name and only moves the file.
    const std::string name = suiteName.value_or(FoundationKit::DefaultsSuite::tavro().name());
    // One object per suite file for the whole process: each write rewrites the whole file from memory.
    return FoundationKit::DefaultsSuite::named(name, folder);
}

CaptureChoicesDataModel CaptureChoicesLocalDataSource::choices()
{
    auto& store = suite();
    // The lists must hold the values the screen offers: a new choice left out here would be
    // changed to another on the next read.
    return {offered(store, fpsKey, "a frame rate", fpsSaid, {30, 60}),
            offered(store, countdownKey, "a countdown", countdownSaid, {0, 3}),
            store.boolValue(systemSoundKey).value_or(false),
            store.boolValue(microphoneKey).value_or(false),
            store.string(webcamKey),
            true};
}

void CaptureChoicesLocalDataSource::keep(CaptureChoice choice)
{
    auto& store = suite();
    std::visit(
        [&](const auto& change) {
            using Case = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Case, CaptureChoice::Fps>) {
                written(store.set(fpsKey, std::int64_t(change.value)), fpsKey);
            } else if constexpr (std::is_same_v<Case, CaptureChoice::Countdown>) {
                written(store.set(countdownKey, std::int64_t(change.seconds)), countdownKey);
            } else if constexpr (std::is_same_v<Case, CaptureChoice::Sound>) {
                // One choice becomes two flags: both sets the two, microphone sets only the
                // second, and a value naming neither clears them. Both are written each time, so
                // no flag of the former choice is left over.
                const bool computer = change.value == SoundChoice::computer || change.value == SoundChoice::both;
                const bool microphone = change.value == SoundChoice::microphone || change.value == SoundChoice::both;
                written(store.set(systemSoundKey, computer), systemSoundKey);
                written(store.set(microphoneKey, microphone), microphoneKey);
            } else {
                // No camera is stored as a missing key, which choices() reads back as none.
                if (change.id) written(store.set(webcamKey, *change.id), webcamKey);
                else store.remove(webcamKey);
            }
        },
        choice.value);
}

} // namespace RecordingFeature
