#pragma once

#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CoordinatorTestSupport {

using namespace CoordinatorsKit;

// What the coordinators of one test did, in order.
using Journal = std::vector<std::string>;

// A coordinator whose build() a test decides; it writes its hooks and end into the journal.
class Probe : public Coordinator {
public:
    Probe(std::string name, std::shared_ptr<Journal> journal, std::function<StartStrategy(Probe&)> make = {})
        : name(std::move(name)), journal(std::move(journal)), make(std::move(make))
    {
    }

    StartStrategy build() override
    {
        journal->push_back("build " + name);
        if (!make) throw CoordinatorError();
        return make(*this);
    }
    void willFinish() override { journal->push_back("willFinish " + name); }

    // Journals "finished <name>" once it has finished.
    void noteFinish()
    {
        setOnFinished([journal = journal, name = name] { journal->push_back("finished " + name); });
    }

    std::string name;
    std::shared_ptr<Journal> journal;
    std::function<StartStrategy(Probe&)> make;
};

class OtherProbe : public Probe {
public:
    using Probe::Probe;
};

inline HostedScene emptyScene()
{
    return HostedScene([] { return nullptr; });
}

// A probe that shows a new scene in the place, journalling "shown <name>" when it is in place.
inline std::shared_ptr<Probe> placing(const std::string& name, std::shared_ptr<Journal> journal,
                                      std::shared_ptr<ScenePlace> place)
{
    auto probe = std::make_shared<Probe>(name, journal, [place, journal, name](Probe&) {
        return StartStrategy::sync(DisplayType::scene(emptyScene(), SceneTransitionStyle::place(place)),
                                   [journal, name] { journal->push_back("shown " + name); });
    });
    probe->noteFinish();
    return probe;
}

inline std::shared_ptr<Probe> presenting(const std::string& name, std::shared_ptr<Journal> journal,
                                         std::shared_ptr<PresentationSlot> slot)
{
    auto probe = std::make_shared<Probe>(name, journal, [slot, journal, name](Probe&) {
        return StartStrategy::sync(DisplayType::scene(emptyScene(), SceneTransitionStyle::present(slot)),
                                   [journal, name] { journal->push_back("shown " + name); });
    });
    probe->noteFinish();
    return probe;
}

// A probe with a place of its own.
inline std::shared_ptr<Probe> bare(const std::string& name, std::shared_ptr<Journal> journal)
{
    return placing(name, std::move(journal), std::make_shared<ScenePlace>(name));
}

} // namespace CoordinatorTestSupport
