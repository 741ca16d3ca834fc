#pragma once
// Static access to the running engine's preference store, for stateless game façades.
// Without a running engine reads answer their defaults and writes are refused (logged).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/PrefStore.h"

namespace engine {

class Prefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Flush();

    // The current store's Revision(); 0 without an engine (reads then answer defaults anyway).
    static uint64_t Revision();

    // The current engine's store (created in memory on first use); nullptr without an engine.
    static PrefStore* Store();

    // A transaction scope on the current store; does nothing without one.
    class Transaction {
    public:
        Transaction();
        void Rollback();

    private:
        std::optional<PrefStore::Transaction> scope;
    };
};

}  // namespace engine
