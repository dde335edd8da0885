#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>

class QLocalServer;

namespace VantrelApp {

// One program per library: two would each keep their own list and overwrite each other's take.json. The first
// start holds a lock named after the library and listens beside it; a later start asks that one to bring its
// window forward and ends. GUI thread only.
class LibraryClaim : public QObject {
    Q_OBJECT

public:
    // This start holds the library.
    struct Held {
        std::unique_ptr<LibraryClaim> claim;
    };
    // Another start holds it and brought its window forward.
    struct HandedOver {};
    // Another start holds it and could not be reached; the words say why, for the user.
    struct Refused {
        std::string why;
    };
    using Outcome = std::variant<Held, HandedOver, Refused>;

    static Outcome claim(const std::filesystem::path& library);

    ~LibraryClaim() override;

    // What a later start asks for: called on the GUI thread.
    void onAsked(std::function<void()> bringForward) { bringForward_ = std::move(bringForward); }

private:
    LibraryClaim(int lock, std::unique_ptr<QLocalServer> server);

    // Held with flock while the program runs: the system lets go of it however the program ends.
    int lock_ = -1;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> bringForward_;
};

} // namespace VantrelApp
