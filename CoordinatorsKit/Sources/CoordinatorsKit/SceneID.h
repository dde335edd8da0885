#pragma once

#include <FoundationKit/Uuid.h>

#include <functional>

namespace CoordinatorsKit {

// The identity of one scene; every scene ever made has its own.
class SceneID {
public:
    SceneID() : value_(FoundationKit::Uuid::random()) {}

    bool operator==(const SceneID&) const = default;
    const FoundationKit::Uuid& uuid() const { return value_; }

private:
    FoundationKit::Uuid value_;
};

} // namespace CoordinatorsKit

namespace std {
template <>
struct hash<CoordinatorsKit::SceneID> {
    std::size_t operator()(const CoordinatorsKit::SceneID& id) const noexcept
    {
        return std::hash<FoundationKit::Uuid>{}(id.uuid());
    }
};
} // namespace std
