#pragma once

#include <string>
#include <variant>
#include <vector>

namespace ImportFeature {

// Something the user is told about an import; the module makes the texts.
struct ImportNotice {
    // Neither a readable video nor a picture; the name keeps its extension.
    struct Unreadable {
        std::string name;
        bool operator==(const Unreadable&) const = default;
    };
    // Making a recording of the file failed, for the reason given.
    struct Failed {
        std::string name;
        std::string reason;
        bool operator==(const Failed&) const = default;
    };
    // A video brought in together was not added as an angle.
    struct NotAdded {
        std::string name;
        bool operator==(const NotAdded&) const = default;
    };
    // Videos added as angles whose sound did not match the leading video's; never empty.
    struct NotLinedUp {
        std::vector<std::string> names;
        bool operator==(const NotLinedUp&) const = default;
    };

    std::variant<Unreadable, Failed, NotAdded, NotLinedUp> value = Unreadable{};

    static ImportNotice unreadable(std::string name) { return {Unreadable{std::move(name)}}; }
    static ImportNotice failed(std::string name, std::string reason) { return {Failed{std::move(name), std::move(reason)}}; }
    static ImportNotice notAdded(std::string name) { return {NotAdded{std::move(name)}}; }
    static ImportNotice notLinedUp(std::vector<std::string> names) { return {NotLinedUp{std::move(names)}}; }

    bool operator==(const ImportNotice&) const = default;
};

} // namespace ImportFeature
