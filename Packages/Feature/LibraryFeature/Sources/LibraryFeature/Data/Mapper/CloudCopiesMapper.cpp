/*
 * Converts a copies status into the library's snapshot, with one helper for the overall trouble
 * and one for the mark of each copy.
 */
#include "LibraryFeature/Data/Mapper/CloudCopiesMapper.h"

namespace LibraryFeature {

using LibraryFeatureInterface::LibraryCloudCopies;

namespace {

CopiesTrouble troubleOf(LibraryCloudCopies::Trouble trouble)
{
    switch (trouble) {
    case LibraryCloudCopies::Trouble::noCloudDrive: return CopiesTrouble::noCloudDrive;
    case LibraryCloudCopies::Trouble::refused: return CopiesTrouble::refused;
    }
    return CopiesTrouble::refused;
}

CopyMark markOf(const LibraryCloudCopies::Copy& copy)
{
    using From = LibraryCloudCopies::Copy;
    // The case is chosen at compile time because only Stuck and Failed are read for a reason. The
    // lambda names its return type so that every branch gives the visit the same one.
    return std::visit(
        [](const auto& value) -> CopyMark {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, From::Stuck>) return CopyMark::stuck(value.reason);
            else if constexpr (std::is_same_v<Case, From::Failed>) return CopyMark::failed(value.reason);
            else if constexpr (std::is_same_v<Case, From::OnItsWay>) return CopyMark::onItsWay();
            else if constexpr (std::is_same_v<Case, From::Kept>) return CopyMark::kept();
            else if constexpr (std::is_same_v<Case, From::NoRoom>) return CopyMark::noRoom();
            else {
                // Makes the list of cases complete: an alternative added to the variant would
                // reach this branch and stop the build instead of being shown as gone.
                static_assert(std::is_same_v<Case, From::Gone>);
                return CopyMark::gone();
            }
        },
        copy.value);
}

} // namespace

CloudCopiesSnapshot CloudCopiesMapper::map(const LibraryCloudCopies& copies)
{
    CloudCopiesSnapshot snapshot;
    snapshot.isOn = copies.isOn;
    snapshot.roomLeft = copies.roomLeft;
    // Without a trouble, the snapshot keeps its initial value.
    if (copies.trouble) snapshot.trouble = troubleOf(*copies.trouble);
    snapshot.marks.reserve(copies.copies.size());
    for (const auto& [id, copy] : copies.copies) snapshot.marks.emplace(id, markOf(copy));
    // Copied as given, not worked out from the marks above.
    snapshot.onItsWay = copies.onItsWay;
    snapshot.noRoom = copies.noRoom;
    snapshot.failed = copies.failed;
    return snapshot;
}

} // namespace LibraryFeature
