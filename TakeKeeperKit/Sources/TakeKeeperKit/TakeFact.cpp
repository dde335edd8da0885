/*
 * Turns a fact into one line of text by visiting its variant; ids go through toString and the flag
 * is spelled out as true or false.
 */
#include "TakeKeeperKit/TakeFact.h"

namespace TakeKeeperKit {

std::string describe(const TakeFact& fact)
{
    // One overload for each alternative and no catch-all, so an alternative added without its own
    // overload fails to compile.
    struct Describer {
        std::string operator()(const TakeFact::Added& added) const
        {
            return "added(" + added.id.toString() + ", broughtIn: " + (added.broughtIn ? "true" : "false") + ")";
        }
        std::string operator()(const TakeFact::Trashed& trashed) const
        {
            return "trashed(" + trashed.id.toString() + ", listedAt: " + std::to_string(trashed.listedAt) + ")";
        }
        std::string operator()(const TakeFact::PutBack& putBack) const { return "putBack(" + putBack.id.toString() + ")"; }
        std::string operator()(const TakeFact::Reread&) const { return "reread"; }
    };
    return std::visit(Describer{}, fact.value);
}

} // namespace TakeKeeperKit
