#include <MediaKit/PreviewComposer.h>

#include <RodeDid/AngleList.h>

#include <cmath>

namespace MediaKit {

PreviewFrame PreviewComposer::frame(double at, const RodeDid::WebcamLook& facing, bool sees,
                                    FoundationKit::Size canvas) const
{
    PreviewFrame frame;

    const auto crossing = reel.crossing(at);
    const Hold* hold = nullptr;
    if (crossing && !holds.empty())
        if (const auto found = holds.find(crossing->cut); found != holds.end()) hold = &found->second;

    // A transition is drawn only once its held picture exists; until then the cut shows plain.
    if (crossing && hold) frame.look = crossing->transition.look(crossing->progress);
    const double fade = reel.edgeFade(at, introFade, outroFade);
    if (!std::isnan(frame.look.dark)) frame.look.dark = std::max(frame.look.dark, fade);

    if (const auto angle = RodeDid::AngleList::shown(angles, at); angle && players.contains(angle->file))
        frame.showing = angle->file;

    if (crossing && hold) {
        PreviewFrame::Held held;
        held.image = hold->image;
        held.whole = !hold->of.empty();
        // The recording's held picture keeps the zoom and pointer of the instant it was taken from.
        held.view = held.whole ? whole : camera.view(crossing->held);
        if (!held.whole) held.pointer = crossing->held;
        frame.held = std::move(held);
    }

    // Angle videos are never zoomed and carry no pointer.
    if (frame.showing) {
        frame.view = whole;
    } else {
        frame.view = camera.view(at);
        frame.pointer = at;
    }

    if (facing.isOn && sees) frame.webcam = facing.place(canvas);
    return frame;
}

} // namespace MediaKit
