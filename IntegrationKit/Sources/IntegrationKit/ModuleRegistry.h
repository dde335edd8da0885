#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace IntegrationKit {

// The one process-wide table from a feature's interface type to the module that serves it. The application
// and the features reach a feature only by resolving its interface here. Safe from any thread: one lock
// serialises every operation, and no module code runs under it.
class ModuleRegistry {
public:
    ModuleRegistry() = delete;

    // Stores the module under T, replacing any module stored under T before.
    template <class T>
    static void registerModule(std::shared_ptr<T> module)
    {
        store(typeid(T), std::shared_ptr<void>(std::move(module)));
    }
    // The module stored under T; stops the program, naming T, when there is none.
    template <class T>
    static std::shared_ptr<T> resolve()
    {
        auto module = find(typeid(T));
        if (!module) stopUnregistered(typeid(T));
        return std::static_pointer_cast<T>(module);
    }
    template <class T>
    static std::shared_ptr<T> resolveIfRegistered()
    {
        return std::static_pointer_cast<T>(find(typeid(T)));
    }
    template <class T>
    static bool isRegistered()
    {
        return bool(find(typeid(T)));
    }
    static void reset();

    // "ModuleRegistry: <T> is not registered — missing ModuleIntegration.prepareModule() call?"
    static std::string unregisteredMessage(const std::type_info& type);

private:
    static void store(std::type_index type, std::shared_ptr<void> module);
    static std::shared_ptr<void> find(std::type_index type);
    [[noreturn]] static void stopUnregistered(const std::type_info& type);
};

// What every feature's integration offers: a static prepareModule() that builds the feature's module and
// registers it under the feature's interface, keeping a module that is registered already.
template <class T>
concept ModuleIntegration = requires { T::prepareModule(); };

} // namespace IntegrationKit
