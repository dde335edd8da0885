/*
 * Keeps the process-wide default context and, for each thread, a pointer to the values of the
 * store reducing there.
 */
#include <StoreKit/DependencyValues.h>

#include <atomic>

namespace StoreKit {

namespace {
std::atomic<DependencyValues::Context> processContext{DependencyValues::Context::live};
// Not owned: the values must outlive the scope that set them.
thread_local const DependencyValues* current = nullptr;
} // namespace

DependencyValues::Context DependencyValues::defaultContext()
{
    return processContext.load();
}

void DependencyValues::setDefaultContext(Context context)
{
    // Affects only values built afterwards; existing ones keep the context they copied.
    processContext.store(context);
}

namespace detail {

const DependencyValues* currentValues()
{
    return current;
}

CurrentValuesScope::CurrentValuesScope(const DependencyValues* values) : previous_(current)
{
    current = values;
}

CurrentValuesScope::~CurrentValuesScope()
{
    // Restoring the previous pointer, not null, lets scopes nest, provided they end in reverse
    // order.
    current = previous_;
}

void readOutsideReduce(const std::type_info& type)
{
    fatalStop("dependency<" + typeName(type) +
              ">() was read outside a reducer: read dependencies in reduce() and capture them in the effect.");
}

} // namespace detail

} // namespace StoreKit
