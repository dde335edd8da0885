#pragma once

#include <concepts>

namespace MappingKit {

// The shape of every stateless mapper: one domain value in, one view value out. `map` is synchronous,
// cannot fail and does not change the mapper, so a mapper can be copied into a stream transform and called
// off the main thread. Conformers are plain values, usually without fields.
template <class M>
concept Mapping = requires(const M& mapper, const typename M::Input& input) {
    typename M::Input;
    typename M::Output;
    { mapper.map(input) } -> std::convertible_to<typename M::Output>;
};

} // namespace MappingKit
