/*
 * Builds the editor's actions by wrapping a child's action in one variant per level, from the
 * child that handles it out to the root. Small helpers do the wrapping for the timeline, looks and
 * picture drop paths, while the editor's own actions need only its View. Nothing here keeps state:
 * the calls return a value to send or read one from the state passed in.
 */
#include "EditorFeature/UI/Editor/EditorActionPaths.h"

namespace EditorFeature {

namespace {

using Action = EditorReducer::Action;

Action timeline(TimelineReducer::Action action)
{
    // Naming the alternative by type leaves no room for the variant to choose another one by
    // conversion.
    return Action(std::in_place_type<TimelineReducer::Action>, std::move(action));
}

Action looks(LooksReducer::View action)
{
    // Looks sits directly under the editor, so this path skips the timeline.
    return Action(std::in_place_type<LooksReducer::Action>, LooksReducer::Action(std::move(action)));
}

Action picture(PictureDropReducer::View action)
{
    // The longest path: picture drop inside carrying, carrying inside the timeline, the timeline
    // inside the editor. If a reducer on it moves to another parent, this nesting must follow.
    return timeline(TimelineReducer::Action(std::in_place_type<CarryingReducer::Action>,
                                            CarryingReducer::Action(PictureDropReducer::Action(std::move(action)))));
}

} // namespace

Action EditorActionPaths::onAppear()
{
    return EditorReducer::View{EditorReducer::OnAppear{}};
}

Action EditorActionPaths::tabTapped(PanelTab tab)
{
    return EditorReducer::View{EditorReducer::TabTapped{tab}};
}

Action EditorActionPaths::resetTabTapped()
{
    return EditorReducer::View{EditorReducer::ResetTabTapped{}};
}

Action EditorActionPaths::heightMeasured(double height)
{
    // The measured height goes to the tracks layout, the same child whose state layout() reads
    // back.
    return timeline(TimelineReducer::Action(
        std::in_place_type<TracksLayoutReducer::Action>,
        TracksLayoutReducer::Action(TracksLayoutReducer::View{TracksLayoutReducer::HeightMeasured{height}})));
}

Action EditorActionPaths::playTapped()
{
    return timeline(TimelineReducer::Action(std::in_place_type<PlaybackReducer::Action>,
                                            PlaybackReducer::Action(PlaybackReducer::View{PlaybackReducer::PlayTapped{}})));
}

Action EditorActionPaths::faceDragged(FoundationKit::Point to, FoundationKit::Size in)
{
    return looks(LooksReducer::FaceDragged{to, in});
}

Action EditorActionPaths::faceLetGo()
{
    return looks(LooksReducer::FaceLetGo{});
}

std::optional<Action> EditorActionPaths::pictureDragged(FoundationKit::Uuid, FoundationKit::Size, FoundationKit::Size)
{
    return std::nullopt;
}

std::optional<Action> EditorActionPaths::pictureLetGo()
{
    return std::nullopt;
}

Action EditorActionPaths::overPicture(std::vector<std::filesystem::path> urls, int fileCount)
{
    // The list is taken by value and moved on, so a caller that gives up its list pays for no copy
    // here.
    return picture(PictureDropReducer::OverPicture{std::move(urls), fileCount});
}

Action EditorActionPaths::leftPicture()
{
    return picture(PictureDropReducer::LeftPicture{});
}

Action EditorActionPaths::droppedOnPicture()
{
    return picture(PictureDropReducer::DroppedOnPicture{});
}

Action EditorActionPaths::stopTapped()
{
    // Camera capture is a direct child of the editor, unlike playback, which is reached through
    // the timeline.
    return Action(std::in_place_type<CameraCaptureReducer::Action>,
                  CameraCaptureReducer::Action(CameraCaptureReducer::View{CameraCaptureReducer::StopTapped{}}));
}

const EditorLayout& EditorActionPaths::layout(const State& state)
{
    // A reference into the given state, not a copy: it must not be kept longer than that state.
    return state.timeline.layout.layout;
}

std::optional<FoundationKit::Uuid> EditorActionPaths::aimedZoom(const State&)
{
    return std::nullopt;
}

} // namespace EditorFeature
