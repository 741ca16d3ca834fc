/*
 * Forwards preference calls to the PrefStore of the running engine, looked up afresh by each read,
 * write and flush, so no store pointer outlives an engine here. Without an engine, reads fall back
 * to defaults, while sets and deletes are logged and dropped.
 */
#include "engine/store/Prefs.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

void NoEngine(std::string_view what, std::string_view key) {
    Log::Error("Prefs: no engine is running, so " + std::string(what) + " '" + std::string(key) +
               "' was not saved; boot the engine before touching preferences.");
}

}  // namespace

PrefStore* Prefs::Store() {
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().GetSubsystem<PrefStore>();
}

uint64_t Prefs::Revision() {
    const PrefStore* s = Store();
    return s ? s->Revision() : 0;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    PrefStore* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    // The store's bool result is discarded, so callers cannot tell a committed write from one
    // refused or held in memory.
    if (PrefStore* s = Store()) s->SetInt(key, value);
    else NoEngine("set", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefStore* s = Store();
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (PrefStore* s = Store()) s->SetString(key, value);
    else NoEngine("set", key);
}

bool Prefs::HasKey(std::string_view key) {
    PrefStore* s = Store();
    return s && s->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (PrefStore* s = Store()) s->DeleteKey(key);
    else NoEngine("delete", key);
}

void Prefs::DeleteAll() {
    if (PrefStore* s = Store()) s->DeleteAll();
    else NoEngine("delete", "all keys");
}

// With no engine there is nothing to flush, so this returns without logging.
void Prefs::Flush() {
    if (PrefStore* s = Store()) s->Flush();
}

Prefs::Transaction::Transaction() {
    // Built in place because the store's Transaction cannot be copied. It keeps a pointer to this
    // store, which must therefore outlive the scope.
    if (PrefStore* s = Store()) scope.emplace(*s);
}

void Prefs::Transaction::Rollback() {
    if (scope) scope->Rollback();
}

}  // namespace engine
