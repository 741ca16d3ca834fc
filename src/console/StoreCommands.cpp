/*
 * Gives the console access to the preference store: its state, a listing, and reading, testing,
 * deleting and setting single keys. The commands share a small getter that looks the store up on
 * each call through the engine, so the engine must outlive the console. Values leave through
 * PutEntry, which keeps numbers and text under separate names. Setting a key chooses between the
 * two kinds by the value itself unless the caller names one.
 */
#include "console/StoreCommands.h"

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

namespace holdout {
namespace {

void PutEntry(const engine::PrefEntry& e, Json& out) {
    // The two tests are independent, so only what the entry really holds is written, and a stored
    // 0 or empty text still shows up.
    if (e.hasInt) out["int"] = e.intValue;
    if (e.hasText) out["text"] = e.textValue;
}

const Arg KEY = Arg::Word("key");

}  // namespace

void RegisterStoreCommands(Console& console, engine::Engine& e) {
    auto store = [&e]() -> engine::PrefStore& { return e.GetSubsystem<engine::PrefStore>(); };
    // Where the store lives and how it opened: the notice of a file moved aside stays readable here.
    console.Register({"store",
                      {},
                      "the store's file, how it opened and any notice for the player",
                      [store](const CommandArgs&, Json& r) {
                          const engine::PrefStore& s = store();
                          const engine::StoreOpenResult& open = s.LastOpen();
                          r["path"] = s.IsOpen() ? s.FilePath() : "";
                          // Closed is tested before memory, and the status of the last opening is
                          // named only for an open store that is not in memory.
                          r["status"] = !s.IsOpen()      ? "closed"
                                        : s.IsInMemory() ? "memory"
                                                         : engine::StoreOpenStatusName(open.status);
                          r["movedAside"] = open.movedAside;
                          r["notice"] = open.message;
                          return true;
                      }});
    console.Register({"pref list", {}, "every stored key with its value", [store](const CommandArgs&, Json& r) {
                          std::vector<engine::PrefEntry> entries;
                          store().ReadAll(entries);
                          Json all = Json::object();
                          for (const auto& entry : entries) {
                              // Starting from an object rather than null keeps an entry with
                              // neither value visible as {}.
                              Json v = Json::object();
                              PutEntry(entry, v);
                              all[entry.key] = v;
                          }
                          r["entries"] = all;
                          return true;
                      }});
    for (const char* verb : {"get", "has", "delete"}) {
        // Each handler captures its own copy of the verb, because it runs long after this loop has
        // ended.
        const std::string op = verb;
        console.Register({"pref " + op,
                          {KEY},
                          op == "get"   ? "a stored value"
                          : op == "has" ? "whether a key is stored"
                                        : "removes a key",
                          [store, op](const CommandArgs& a, Json& r) {
                              const std::string& key = a.Text(0);
                              engine::PrefEntry entry;
                              // Read first for all three verbs, so for `pref delete` "exists"
                              // tells whether the key was there before the call. Deleting a
                              // missing key succeeds with "exists" false and never reaches
                              // DeleteKey.
                              const bool exists = store().Read(key, entry);
                              r["key"] = key;
                              r["exists"] = exists;
                              if (op == "get" && exists) PutEntry(entry, r);
                              if (op == "delete" && exists && !store().DeleteKey(key)) {
                                  r["error"] = "could not delete '" + key + "' (see the log)";
                                  return false;
                              }
                              return true;
                          }});
    }
    console.Register(
        {"pref set",
         {KEY, Arg::Word("value"), Arg::Choice("kind", {"int", "text"}).Optional()},
         "stores a value: a 32-bit whole number as int, anything else as text",
         [store](const CommandArgs& a, Json& r) {
             const std::string& key = a.Text(0);
             const std::string& value = a.Text(1);
             const std::string kind = a.Has(2) ? a.Text(2) : "";
             long long number = 0;
             // The range is tested only after a successful parse. 2147483647 is accepted as an
             // int; 2147483648 parses but is one too large, so it is refused with the kind int and
             // stored as text without a kind.
             const bool isInt = Console::ParseInteger(value, number) && number >= std::numeric_limits<int32_t>::min() &&
                                number <= std::numeric_limits<int32_t>::max();
             if (kind == "int" && !isInt) {
                 r["error"] = "'" + value + "' is not a 32-bit whole number";
                 return false;
             }
             // "42" alone is stored as an int, "42" with the kind text as text, and "abc" as text.
             // The kind int with "abc" has already been refused above, so the narrowing cast below
             // only sees numbers that fit.
             const bool asText = kind == "text" || !isInt;
             const bool ok = asText ? store().SetString(key, value) : store().SetInt(key, static_cast<int32_t>(number));
             // A value the disk refused is kept in memory and written when it answers: the game reads it.
             if (!ok && !store().IsHolding()) {
                 r["error"] = "could not store '" + key + "' (see the log)";
                 return false;
             }
             r["key"] = key;
             r["stored"] = asText ? "text" : "int";
             if (asText) r["text"] = value;
             else r["int"] = number;
             // Reached with a failed write only when the store is holding the value in memory, so
             // the command succeeds but says that the disk does not have it yet.
             if (!ok) r["onDisk"] = false;
             // A number outside 32 bits is kept as text: say so, so nobody reads it back as a number.
             if (asText && kind.empty() && Console::ParseInteger(value, number))
                 r["note"] = "'" + value + "' is outside the 32-bit range of int values, so it is stored as text; " +
                             "add the kind int to refuse such values";
             return true;
         }});
}

}  // namespace holdout
