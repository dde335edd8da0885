#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace StoreKit {

// The identity of a cancellable effect: any value compared with == (an enum class, or a variant of small
// structs for identities with payloads). Its type is part of it, so two reducers' `CancelID::standing` never
// meet even when they share a store. Identities are scoped to the store that runs the effect.
class EffectID {
public:
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, EffectID>)
    EffectID(T value) : model_(std::make_shared<Model<std::decay_t<T>>>(std::move(value)))
    {
    }

    bool operator==(const EffectID& other) const { return model_->equals(*other.model_); }
    const std::type_info& type() const { return model_->type(); }
    std::string typeName() const;

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual const std::type_info& type() const = 0;
        virtual bool equals(const Concept& other) const = 0;
    };
    template <class T>
    struct Model final : Concept {
        explicit Model(T value) : value(std::move(value)) {}
        const std::type_info& type() const override { return typeid(T); }
        bool equals(const Concept& other) const override
        {
            return other.type() == typeid(T) && static_cast<const Model&>(other).value == value;
        }
        T value;
    };
    std::shared_ptr<const Concept> model_;
};

} // namespace StoreKit
