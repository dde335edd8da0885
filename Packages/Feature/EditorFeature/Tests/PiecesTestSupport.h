#pragma once

#include <EditorFeature/UI/TrackViews/TrackFrame.h>

#include <FoundationKit/Uuid.h>

#include <optional>
#include <utility>
#include <vector>

// Reels and frames the pieces tests share: 100 points a second from x = 14, gaps folded.
namespace pieces_support {

using namespace EditorFeature;
using FoundationKit::Uuid;

inline Uuid cutID(int n)
{
    Uuid id;
    id.bytes[0] = 0xC0;
    id.bytes[15] = std::uint8_t(n);
    return id;
}

// Pieces as source from...to; every piece after the first has the cut numbered by its index.
inline ReelMap piecesReel(std::vector<std::pair<double, double>> kept)
{
    ReelMap reel;
    double at = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ReelPiece piece{kept[i].first, kept[i].second, at};
        if (i > 0) piece.cutBefore = cutID(int(i));
        reel.pieces.push_back(piece);
        at += kept[i].second - kept[i].first;
    }
    return reel;
}

// A frame of a take of `duration` seconds whose visible width gives 100 points for every laid second.
inline TrackFrame piecesFrame(ReelMap reel, double duration = 10, std::optional<EditorSelection> selection = {},
                              std::optional<OpenedCut> opened = {})
{
    TrackFrameInput input;
    const double laid = reel.pieces.empty() ? duration : reel.length();
    input.reel = std::move(reel);
    input.duration = duration;
    input.fps = 30;
    input.width = 28 + 100 * laid;
    input.selection = std::move(selection);
    input.opened = opened;
    return TrackFrameMapper{}.map(input);
}

} // namespace pieces_support
