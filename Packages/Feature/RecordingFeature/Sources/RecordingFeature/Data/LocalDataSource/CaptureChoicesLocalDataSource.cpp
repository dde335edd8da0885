#include "RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSource.h"

#include <FoundationKit/Log.h>

namespace RecordingFeature {

namespace {

constexpr const char* fpsKey = "fps";
constexpr const char* countdownKey = "countdown";
constexpr const char* systemSoundKey = "recordsSystemSound";
constexpr const char* microphoneKey = "recordsMicrophone";
constexpr const char* webcamKey = "webcam";

std::optional<int> integer(const FoundationKit::DefaultsSuite& suite, const char* key)
{
    const auto value = suite.integer(key);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*value);
}

void written(bool done, const char* key)
{
    if (!done) qCWarning(FoundationKit::logCategory("recording"), "The option %s could not be stored.", key);
}

} // namespace

FoundationKit::DefaultsSuite& CaptureChoicesLocalDataSource::suite() const
{
    if (!suiteName && !folder) return FoundationKit::DefaultsSuite::tavro();
    const std::string name = suiteName.value_or(FoundationKit::DefaultsSuite::tavro().name());
    // One object per suite file for the whole process: each write rewrites the whole file from memory.
    return FoundationKit::DefaultsSuite::named(name, folder);
}

CaptureChoicesDataModel CaptureChoicesLocalDataSource::choices()
{
    const auto& store = suite();
    return {integer(store, fpsKey),
            integer(store, countdownKey),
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
                const bool computer = change.value == SoundChoice::computer || change.value == SoundChoice::both;
                const bool microphone = change.value == SoundChoice::microphone || change.value == SoundChoice::both;
                written(store.set(systemSoundKey, computer), systemSoundKey);
                written(store.set(microphoneKey, microphone), microphoneKey);
            } else {
                if (change.id) written(store.set(webcamKey, *change.id), webcamKey);
                else store.remove(webcamKey);
            }
        },
        choice.value);
}

} // namespace RecordingFeature
