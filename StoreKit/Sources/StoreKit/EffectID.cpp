/*
 * Turns the type of an identity's value into readable text for messages.
 */
#include <StoreKit/EffectID.h>

#include <StoreKit/Issues.h>

namespace StoreKit {

std::string EffectID::typeName() const
{
    return StoreKit::typeName(type());
}

} // namespace StoreKit
