/*
 * Pairs seven transition kinds with their title, one-line note and symbol name in one compile-time
 * array, and finds an entry by its kind. The lookup hands out references into that static array,
 * so nothing is copied and a result stays valid for the whole run.
 */
#pragma once

#include "EditorFeature/Domain/Model/Looks.h"

#include <array>
#include <string_view>

namespace EditorFeature {

// Each kind's words and symbol: every text and list that shows a kind reads them here.
struct TransitionKindEntry {
    TransitionKind kind = TransitionKind::dissolve;
    // The texts are views: they must point at storage that outlives the entry, as the literals
    // below do.
    std::string_view title;
    // One line saying what it looks like.
    std::string_view note;
    std::string_view symbol;
};

struct TransitionKindTable {
    TransitionKindTable() = delete;

    // In the kinds' declared order.
    static constexpr std::array<TransitionKindEntry, 7> all{{
        {TransitionKind::dissolve, "Dissolve", "The piece before fades smoothly into the next one.",
         "circle.lefthalf.filled"},
        {TransitionKind::blurDissolve, "Blur", "Softly blurs while dissolving from one piece into the next.",
         "aqi.medium"},
        {TransitionKind::fade, "Fade", "Dips smoothly to black and comes back on the next piece.", "moon.fill"},
        {TransitionKind::fadeWhite, "White", "Dips smoothly to white and comes back on the next piece.",
         "sun.max.fill"},
        {TransitionKind::slide, "Slide", "The next piece slides in and pushes the one before out.",
         "arrow.right.to.line"},
        {TransitionKind::wipe, "Wipe", "A clean directional wipe reveals the next piece underneath.",
         "rectangle.lefthalf.inset.filled.arrow.left"},
        {TransitionKind::zoom, "Zoom", "The piece before scales out while the next settles into frame.",
         "arrow.up.left.and.arrow.down.right"},
    }};

    static constexpr const TransitionKindEntry& of(TransitionKind kind)
    {
        // A walk by kind, not an index, so the lookup doesn't depend on the order of the entries.
        for (const TransitionKindEntry& entry : all)
            if (entry.kind == kind) return entry;
        // A kind without an entry reads as the first one, Dissolve, so a new kind needs its own
        // row to show its own words.
        return all[0];
    }
};

} // namespace EditorFeature
