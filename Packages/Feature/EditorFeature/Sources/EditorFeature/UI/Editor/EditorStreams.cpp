/*
 * Turns three use-case streams into effects that feed the root reducer. Each one awaits its
 * stream, then loops: take an element, map it to a view model, send it as an internal action. The
 * loop ends when the stream does, or when the effect is cancelled under its own ID.
 */
#include "EditorFeature/UI/Editor/EditorStreams.h"

#include "EditorFeature/Domain/UseCase/StreamEditWorkUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamEditedRecordingUseCase.h"
#include "EditorFeature/Domain/UseCase/StreamPlayerPicturesUseCase.h"

namespace EditorFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;
using Effect = StoreKit::Effect<EditorStreams::Action>;

Effect EditorStreams::recording(FoundationKit::Uuid id) const
{
    // The use case, mapper and id are captured by value, so the running loop reads nothing from
    // this object.
    return Effect::run([stream = dependency<StreamEditedRecordingUseCase>(), mapper = recordingMapper,
                        id](Send<Action> send) -> Task<> {
               auto recordings = co_await stream.execute(id);
               // Two layers of optional: an empty outer one ends the loop, an empty inner one is a
               // recording that is gone and only skips this turn.
               while (auto recording = co_await recordings.next()) {
                   if (!*recording) continue;
                   auto parts = mapper.map(**recording);
                   send(EditorReducer::Internal{EditorReducer::RecordingUpdated{std::move(parts)}});
               }
           })
        .cancellable(CancelID::recording, true);
}

Effect EditorStreams::pictures() const
{
    return Effect::run([stream = dependency<StreamPlayerPicturesUseCase>(), mapper = picturesMapper](
                           Send<Action> send) -> Task<> {
               auto pictures = co_await stream.execute();
               while (auto element = co_await pictures.next()) {
                   auto model = mapper.map(*element);
                   send(EditorReducer::Internal{EditorReducer::PicturesUpdated{std::move(model)}});
               }
           })
        .cancellable(CancelID::pictures, true);
}

Effect EditorStreams::work(FoundationKit::Uuid id) const
{
    return Effect::run([stream = dependency<StreamEditWorkUseCase>(), mapper = workMapper,
                        id](Send<Action> send) -> Task<> {
               auto works = co_await stream.execute();
               while (auto element = co_await works.next()) {
                   // The stream is not asked for one recording; the id goes in with each element,
                   // so the mapper can tell this recording's work from the others'.
                   auto model = mapper.map(EditorWorkInput{std::move(*element), id});
                   send(EditorReducer::Internal{EditorReducer::WorkUpdated{std::move(model)}});
               }
           })
        .cancellable(CancelID::work, true);
}

Effect EditorStreams::cancelling() const
{
    // The root's keep of the panel tab runs under a separate ID, so it is not stopped here.
    return Effect::merge(Effect::cancel(CancelID::recording), Effect::cancel(CancelID::pictures),
                         Effect::cancel(CancelID::work));
}

} // namespace EditorFeature
