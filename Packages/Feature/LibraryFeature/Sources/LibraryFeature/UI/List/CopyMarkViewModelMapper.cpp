/*
 * Turns the state of iCloud copies into what the list shows. A row's mark is chosen by which
 * alternative its variant holds, while the foot's line is chosen by a chain of early returns where
 * the first match wins, then wrapped into its compact form. Both draw on the same four symbol
 * names.
 */
#include "CopyMarkViewModelMapper.h"

#include <LibraryFeature/UI/LibraryStrings.h>

#include <DesignKit/SizeText.h>

#include <type_traits>
#include <variant>

namespace LibraryFeature {

namespace Texts = LibraryStrings::Copies;

namespace {

const QString warningSymbol = QStringLiteral("exclamationmark.icloud");
const QString upSymbol = QStringLiteral("icloud.and.arrow.up");
const QString keptSymbol = QStringLiteral("checkmark.icloud");
const QString slashSymbol = QStringLiteral("icloud.slash");

struct Standing {
    QString line;
    QString symbol;
    CopiesFootTone tone;
};

Standing standing(const CopiesFoot& foot)
{
    // Troubles return before the room is looked at, so their lines never mention space left.
    if (foot.trouble == CopiesTrouble::refused) return {Texts::refused, warningSymbol, CopiesFootTone::warning};
    if (foot.trouble == CopiesTrouble::noCloudDrive) return {Texts::noCloudDrive, slashSymbol, CopiesFootTone::warning};

    // Empty when the room is unknown, so the lines below can append it without a test.
    const QString room = foot.roomLeft ? Texts::roomLeft(DesignKit::sizeText(*foot.roomLeft)) : QString();
    // Only the first positive count is told: with noRoom 2 and failed 5, the line speaks of the 2
    // and leaves the 5 out.
    if (foot.noRoom > 0)
        return {Texts::noRoomFor(LibraryStrings::count(foot.noRoom)) + room, warningSymbol, CopiesFootTone::warning};
    if (foot.failed > 0)
        return {Texts::notCopied(LibraryStrings::count(foot.failed)) + room, warningSymbol, CopiesFootTone::warning};
    if (foot.onItsWay > 0)
        return {Texts::goingUp(LibraryStrings::count(foot.onItsWay)) + room, upSymbol, CopiesFootTone::normal};
    // Reached with no trouble and no positive count: the room alone is the message, or a plain
    // line when it is unknown.
    const QString line = foot.roomLeft ? Texts::roomInCloud(DesignKit::sizeText(*foot.roomLeft)) : Texts::on;
    return {line, keptSymbol, CopiesFootTone::normal};
}

} // namespace

CopyMarkViewModel CopyMarkViewModelMapper::map(const CopyMark& mark) const
{
    return std::visit(
        [](const auto& held) -> CopyMarkViewModel {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, CopyMark::Stuck>) {
                return {warningSymbol, CopyMarkTone::warning, Texts::stuckHelp + QString::fromStdString(held.reason)};
            } else if constexpr (std::is_same_v<Held, CopyMark::Failed>) {
                return {warningSymbol, CopyMarkTone::warning, Texts::failedHelp + QString::fromStdString(held.reason)};
            } else if constexpr (std::is_same_v<Held, CopyMark::OnItsWay>) {
                return {upSymbol, CopyMarkTone::secondary, Texts::onItsWayHelp};
            } else if constexpr (std::is_same_v<Held, CopyMark::Kept>) {
                return {keptSymbol, CopyMarkTone::faint, Texts::keptHelp};
            } else if constexpr (std::is_same_v<Held, CopyMark::NoRoom>) {
                return {warningSymbol, CopyMarkTone::warning, Texts::noRoomHelp};
            } else {
                // A new alternative in the variant stops the build here until it gets a branch of
                // its own, instead of passing silently as Gone.
                static_assert(std::is_same_v<Held, CopyMark::Gone>);
                return {slashSymbol, CopyMarkTone::secondary, Texts::goneHelp};
            }
        },
        mark.value);
}

CloudCopiesFootViewModel CloudCopiesFootViewModelMapper::map(const CopiesFoot& foot) const
{
    auto [line, symbol, tone] = standing(foot);
    return {Texts::compactLine(line), symbol, tone, Texts::footHelp};
}

} // namespace LibraryFeature
