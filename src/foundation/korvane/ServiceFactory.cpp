#include "foundation/korvane/ServiceFactory.h"

#include <vector>

namespace Korvane {

ServiceFactory& ServiceFactory::Instance() {
    static ServiceFactory instance;
    return instance;
}

std::shared_ptr<void> ServiceFactory::Resolve(std::type_index type, const std::string& name) {
    if (auto stored = singletonInstances.find(type); stored != singletonInstances.end()) return stored->second.instance;
    if (auto it = singletons.find(type); it != singletons.end()) {
        std::shared_ptr<void> made = it->second.create();
        singletonInstances.emplace(type, Stored{made, it->second.asMulti(made.get())});
        return made;
    }
    if (auto it = transients.find(type); it != transients.end()) return it->second.create();
    engine::Log::Error("ServiceFactory: no registration for " + (name.empty() ? std::string(type.name()) : name) +
                       "; register it before resolving.");
    return nullptr;
}

void ServiceFactory::Reset() {
    // Kept under the key they were resolved by: Resolve<T> casts the stored pointer to T,
    // which is only right for that key (an interface part may sit anywhere in the object).
    std::vector<std::pair<std::type_index, Stored>> kept;
    for (auto& [type, stored] : singletonInstances)
        if (stored.multi) kept.emplace_back(type, stored);
    singletons.clear();
    transients.clear();
    singletonInstances.clear();
    for (auto& [type, s] : kept) {
        Registration r;
        std::shared_ptr<void> instance = s.instance;
        r.create = [instance] { return instance; };
        IMultiSceneSingleton* multi = s.multi;
        r.asMulti = [multi](void*) { return multi; };
        singletons.insert_or_assign(type, std::move(r));
        singletonInstances.insert_or_assign(type, s);
    }
}

}  // namespace Korvane
