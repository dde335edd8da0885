/*
 * Keeps one shared module per interface type in a table for the entire process, guarded by a
 * single lock. Modules are held as untyped pointers, so the type index used as the key is all that
 * tells what an entry is.
 */
#include "IntegrationKit/ModuleRegistry.h"

#include <StoreKit/Issues.h>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace IntegrationKit {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<std::type_index, std::shared_ptr<void>> storage;
};

Table& table()
{
    // Built on first use, so registering works even during static initialisation.
    static Table shared;
    return shared;
}

} // namespace

void ModuleRegistry::store(std::type_index type, std::shared_ptr<void> module)
{
    std::shared_ptr<void> replaced;
    {
        std::lock_guard guard(table().lock);
        auto& slot = table().storage[type];
        // A type seen for the first time gets an empty slot, so `replaced` is then null.
        replaced = std::exchange(slot, std::move(module));
    }
    // A replaced module is released outside the lock: its destructor may use the registry.
}

std::shared_ptr<void> ModuleRegistry::find(std::type_index type)
{
    std::lock_guard guard(table().lock);
    auto found = table().storage.find(type);
    // The caller gets a share of the ownership, so the module stays alive even if it is replaced
    // or reset meanwhile.
    return found == table().storage.end() ? nullptr : found->second;
}

void ModuleRegistry::reset()
{
    // Declared outside the block so that the modules are destroyed after the lock is released, as
    // in store().
    std::unordered_map<std::type_index, std::shared_ptr<void>> removed;
    {
        std::lock_guard guard(table().lock);
        removed.swap(table().storage);
    }
}

std::string ModuleRegistry::unregisteredMessage(const std::type_info& type)
{
    std::string name = StoreKit::typeName(type);
    // The unqualified name, as a reader of the message knows the interface.
    int depth = 0;
    // Only a "::" outside angle brackets moves the start: "A::Box<B::C>" becomes "Box<B::C>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name.compare(i, 2, "::") == 0) start = i + 2;
    }
    return "ModuleRegistry: " + name.substr(start) +
           " is not registered — missing ModuleIntegration.prepareModule() call?";
}

void ModuleRegistry::stopUnregistered(const std::type_info& type)
{
    StoreKit::fatalStop(unregisteredMessage(type));
}

} // namespace IntegrationKit
