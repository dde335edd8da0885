/*
 * Builds the timeline's rows from top to bottom and adds up their heights for layout. A row's kind
 * is its position in the variant, which both the height lookup and the hash use, so reordering the
 * alternatives means reordering the table.
 */
#include "EditorFeature/Domain/Model/TrackRow.h"

#include <algorithm>
#include <array>

namespace EditorFeature {

namespace {

// The array takes its size from the variant, so an alternative added without a height compiles and
// gets 0. The line below counts on AddAngle staying last.
constexpr std::array<double, std::variant_size_v<decltype(TrackRow::value)>> heights{24, 48, 34, 36, 36, 44, 32};
constexpr double addAngleHeight = heights.back();

} // namespace

double TrackRow::height() const
{
    return heights[value.index()];
}

std::vector<TrackRow> TrackRow::rows(const std::vector<std::string>& angles, bool bandStands,
                                     const std::vector<OwnSoundKind>& sounds,
                                     const std::vector<FoundationKit::Uuid>& lanes)
{
    std::vector<TrackRow> rows{ruler()};
    if (bandStands) rows.push_back(addAngle());
    for (auto it = angles.rbegin(); it != angles.rend(); ++it) rows.push_back(angle(*it));
    rows.push_back(screen());
    rows.push_back(zoom());
    for (const OwnSoundKind kind : sounds) rows.push_back(sound(kind));
    for (const FoundationKit::Uuid& lane : lanes) rows.push_back(clip(lane));
    return rows;
}

double TrackRow::height(const std::vector<TrackRow>& rows)
{
    double sum = 0;
    for (const TrackRow& row : rows) sum += row.height();
    return sum;
}

double TrackRow::screenTop(const std::vector<TrackRow>& rows)
{
    // Sums only the rows above the screen: ruler, band and one angle give 24 + 32 + 44 = 100.
    const auto found = std::find(rows.begin(), rows.end(), screen());
    if (found == rows.end()) return ruler().height();
    double sum = 0;
    for (auto it = rows.begin(); it != found; ++it) sum += it->height();
    return sum;
}

double TrackRow::needed(const std::vector<TrackRow>& rows, bool bandIsHeld)
{
    return height(rows) - (bandIsHeld ? addAngleHeight : 0);
}

} // namespace EditorFeature

std::size_t std::hash<EditorFeature::TrackRow>::operator()(const EditorFeature::TrackRow& row) const noexcept
{
    using namespace EditorFeature;
    // Rows without data keep 0 and hash by kind alone: ruler 0, screen 31, zoom 62.
    std::size_t payload = 0;
    if (const auto* sound = std::get_if<TrackRow::Sound>(&row.value))
        payload = std::hash<int>{}(static_cast<int>(sound->kind));
    else if (const auto* clip = std::get_if<TrackRow::Clip>(&row.value))
        payload = std::hash<FoundationKit::Uuid>{}(clip->lane);
    else if (const auto* angle = std::get_if<TrackRow::Angle>(&row.value))
        payload = std::hash<std::string>{}(angle->file);
    return row.value.index() * 31 + payload;
}
