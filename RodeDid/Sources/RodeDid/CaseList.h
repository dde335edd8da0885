#pragma once

#include <array>

namespace RodeDid {

// The cases of an enumeration in declaration order: allCases<Transition::Kind>.
// Each enumeration that lists its cases specialises CaseList beside its declaration.
template <class E>
struct CaseList;

template <class E>
inline constexpr auto allCases = CaseList<E>::values;

} // namespace RodeDid
