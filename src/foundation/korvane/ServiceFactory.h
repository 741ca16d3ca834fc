#pragma once
// The service registry: types resolved to one shared instance (singleton
// registrations) or to a new instance per request (transients). Reset keeps only the
// instances that live across scenes (IMultiSceneSingleton), each under the type it was
// registered as: a stored pointer is always of its key's type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/base/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/korvane/IService.h"

namespace Korvane {

class ServiceFactory {
public:
    static ServiceFactory& Instance();
    bool IsEmpty() const { return singletons.empty() && transients.empty() && singletonInstances.empty(); }

    template <typename T>
    void RegisterSingleton() {
        RegisterSingleton<T, T>();
    }
    template <typename TInterface, typename TImpl>
    void RegisterSingleton() {
        singletons[typeid(TInterface)] = MakeRegistration<TInterface, TImpl>();
    }
    // A ready instance (an adapter under its interface, which may be abstract): resolving
    // the interface returns that very object.
    template <typename TInterface>
    void RegisterSingleton(std::shared_ptr<TInterface> instance) {
        if (!instance) {
            engine::Log::Error("ServiceFactory: null instance given for " +
                               std::string(engine::TypeName<TInterface>()) + "; nothing registered.");
            return;
        }
        Stored stored{std::static_pointer_cast<void>(instance), AsMulti<TInterface>(instance.get())};
        Registration r;
        r.create = [made = stored.instance] { return made; };
        r.asMulti = [multi = stored.multi](void*) { return multi; };
        singletons.insert_or_assign(typeid(TInterface), std::move(r));
        singletonInstances.insert_or_assign(typeid(TInterface), std::move(stored));
    }
    template <typename T>
    void RegisterTransient() {
        RegisterTransient<T, T>();
    }
    template <typename TInterface, typename TImpl>
    void RegisterTransient() {
        transients[typeid(TInterface)] = MakeRegistration<TInterface, TImpl>();
    }

    // Null (with an error logged) when the type is not registered.
    template <typename T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(Resolve(typeid(T), std::string(engine::TypeName<T>())));
    }
    std::shared_ptr<void> Resolve(std::type_index type, const std::string& name = "");

    void Reset();
    size_t SingletonInstanceCount() const { return singletonInstances.size(); }

private:
    struct Registration {
        std::function<std::shared_ptr<void>()> create;
        std::function<IMultiSceneSingleton*(void*)> asMulti;
    };
    struct Stored {
        std::shared_ptr<void> instance;  // points at the key type's part of the object
        IMultiSceneSingleton* multi;
    };

    template <typename TInterface>
    static IMultiSceneSingleton* AsMulti(TInterface* p) {
        if constexpr (std::is_polymorphic_v<TInterface>) return dynamic_cast<IMultiSceneSingleton*>(p);
        else return nullptr;
    }
    template <typename TInterface, typename TImpl>
    static Registration MakeRegistration() {
        Registration r;
        r.create = [] {
            return std::static_pointer_cast<void>(std::shared_ptr<TInterface>(std::make_shared<TImpl>()));
        };
        r.asMulti = [](void* p) { return AsMulti<TInterface>(static_cast<TInterface*>(p)); };
        return r;
    }

    std::map<std::type_index, Registration> singletons;
    std::map<std::type_index, Registration> transients;
    std::map<std::type_index, Stored> singletonInstances;
};

}  // namespace Korvane
