/*
 * Turns the JSON text of a map layout into a MapLayoutData, or into error lines when a rule is
 * broken. Each record type has a static table of fields; ReadRecord walks the table, and each
 * field's reader checks its value and stores it through a member pointer, with nested records and
 * lists going back through ReadRecord. A bad field does not stop the walk, so one load can report
 * many errors. MapLayoutCheck then looks at the layout as a whole. LoadAll does this for the
 * environments of the map table, by way of ExpectationFor, LoadFile and LoadText.
 */
#include "data/MapLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/base/Paths.h"

namespace {

using Json = nlohmann::json;

// Default stream formatting drops trailing zeros, so a limit of 30 appears in an error line as 30,
// where std::to_string would write 30.000000.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// One field of a record: its name in the file, whether it may be left out, and how its
// value is read and checked into the record.
template <typename T>
struct Field {
    // Held as a bare pointer, so the text must live as long as the table; the tables below use
    // string literals.
    const char* name;
    bool required;
    // Gets the value, its path for error lines and the whole record to write into. It returns
    // nothing, so a refused value shows only in what the RecordReader was told.
    std::function<void(RecordReader&, const Json&, const std::string&, T&)> read;
};
template <typename T>
using Fields = std::vector<Field<T>>;

// Reports unknown keys first, then reads the fields in table order. It returns no verdict, and
// after a failure `out` may be partly filled, so the caller has to look at the collected errors
// before using the record.
template <typename T>
void ReadRecord(RecordReader& r, const Json& j, const std::string& path, const Fields<T>& fields, T& out) {
    if (!j.is_object()) {
        r.Fail(path, "expected an object, found " + JsonText::Shown(j));
        return;
    }
    for (const auto& item : j.items()) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        const std::string& key = item.key();
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const Field<T>& f) { return key == f.name; });
        if (known) continue;
        std::string names;
        for (const Field<T>& f : fields) names += (names.empty() ? "" : ", ") + std::string(f.name);
        // The key comes from the file and can have any length, so it is cut to an excerpt. Excerpt
        // also writes a NUL as \x00, so c_str() does not end the key early.
        r.Fail(RecordReader::Sub(path, JsonText::Excerpt(key).c_str()), "unknown key; expected one of " + names);
    }
    for (const Field<T>& f : fields) {
        const auto it = j.find(f.name);
        // Absent and null are different cases: an absent optional field leaves the member at its
        // initial value, while a field given as null still goes to its reader.
        if (it == j.end()) {
            if (f.required) r.Fail(RecordReader::Sub(path, f.name), "missing");
            continue;
        }
        f.read(r, *it, RecordReader::Sub(path, f.name), out);
    }
}

// A value that is not a number becomes NaN, so the one isfinite test also refuses wrong types. The
// range is tested on the double, before the narrowing, so the cast to float cannot overflow. `out`
// is written only on success.
bool ReadNumber(RecordReader& r, const Json& j, const std::string& path, float lo, float hi, float& out) {
    const double v = j.is_number() ? j.get<double>() : std::nan("");
    if (!std::isfinite(v) || v < lo || v > hi) {
        r.Fail(path, "expected a number from " + Number(lo) + " to " + Number(hi) + ", found " + JsonText::Shown(j));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// IntValue is handed the lowest int32_t as its limit, leaving the range to the test below, whose
// error line names both ends. A goldRequired of 0, for example, is outside 1 to 1000000. `out`
// keeps its value on failure.
bool ReadWhole(RecordReader& r, const Json& j, const std::string& path, int32_t lo, int32_t hi, int32_t& out) {
    int32_t v = 0;
    if (!r.IntValue(j, path, INT32_MIN, v)) return false;
    if (v < lo || v > hi) {
        r.Fail(path, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                         JsonText::Shown(j));
        return false;
    }
    out = v;
    return true;
}

// [x, z], each within [lo, hi].
bool ReadPair(RecordReader& r, const Json& j, const std::string& path, float lo, float hi, LayoutPoint& out) {
    const auto ok = [&](size_t i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        return std::isfinite(v) && v >= lo && v <= hi;
    };
    // The order of these tests matters: ok() indexes j, which is only defined for an element that
    // exists, so the list and length tests must come before it.
    if (!j.is_array() || j.size() != 2 || !ok(0) || !ok(1)) {
        r.Fail(path,
               "expected [x, z] with both from " + Number(lo) + " to " + Number(hi) + ", found " + JsonText::Shown(j));
        return false;
    }
    out = {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
    return true;
}

// Field kinds. Each binds a name to a member and the rule its value follows.
template <typename T>
Field<T> Num(const char* name, float T::*member, float lo, float hi) {
    // The lambda copies the member pointer and the limits because it runs long after this call has
    // returned. The result of ReadNumber can be dropped: a refused value is already reported and
    // the member is left as it was.
    return {name, true, [member, lo, hi](RecordReader& r, const Json& j, const std::string& p, T& o) {
                ReadNumber(r, j, p, lo, hi, o.*member);
            }};
}

template <typename T>
Field<T> Whole(const char* name, int32_t T::*member, int32_t lo, int32_t hi, bool required = true) {
    return {name, required, [member, lo, hi](RecordReader& r, const Json& j, const std::string& p, T& o) {
                ReadWhole(r, j, p, lo, hi, o.*member);
            }};
}

// An id or a reference to one: a position in some list, checked against it later.
template <typename T>
Field<T> Index(const char* name, int32_t T::*member) {
    // EachOf accepts at most MAX_ENTRIES elements, so the last position a list can have is
    // MAX_ENTRIES - 1. Passing here means only that the number could be a position, not that the
    // entry exists.
    return Whole(name, member, 0, static_cast<int32_t>(MapLayout::MAX_ENTRIES) - 1);
}

template <typename T>
Field<T> Point(const char* name, LayoutPoint T::*member) {
    return {name, true, [member](RecordReader& r, const Json& j, const std::string& p, T& o) {
                ReadPair(r, j, p, -MapLayout::MAX_COORDINATE, MapLayout::MAX_COORDINATE, o.*member);
            }};
}

template <typename T>
Field<T> Extent(const char* name, LayoutPoint T::*member, float lo, float hi) {
    return {name, true, [member, lo, hi](RecordReader& r, const Json& j, const std::string& p, T& o) {
                // The same pair reader as for Point, with other limits: the tables pass MIN_SIZE
                // as `lo`, so neither part of a size can be zero or negative.
                ReadPair(r, j, p, lo, hi, o.*member);
            }};
}

template <typename T>
Field<T> Flag(const char* name, bool T::*member) {
    return {name, true, [member](RecordReader& r, const Json& j, const std::string& p, T& o) {
                // There is no conversion from other types: 0, 1 and the text "true" are refused.
                if (j.is_boolean()) o.*member = j.get<bool>();
                else r.Fail(p, "expected true or false, found " + JsonText::Shown(j));
            }};
}

// A text naming one value of an enumeration, in the order of `names`.
template <typename T, typename E, size_t N>
Field<T> Choice(const char* name, E T::*member, const std::array<const char*, N>& names) {
    // `names` is captured by reference, so the array must outlive the table; the arrays used here
    // have static storage. Matching is exact, including upper and lower case.
    return {name, true, [member, &names](RecordReader& r, const Json& j, const std::string& p, T& o) {
                for (size_t i = 0; i < N; ++i)
                    if (j.is_string() && j.get_ref<const std::string&>() == names[i]) {
                        // The position in `names` becomes the enumerator's value, so the array
                        // must follow the enumeration from 0 without gaps. "CurrencyChest" is
                        // found at i = 1, which is ChestType::CurrencyChest. Reordering one side
                        // alone would load wrong kinds without an error.
                        o.*member = static_cast<E>(i);
                        return;
                    }
                std::string known;
                for (const char* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
                r.Fail(p, "expected one of " + known + ", found " + JsonText::Shown(j));
            }};
}

template <typename T, typename S>
Field<T> Record(const char* name, S T::*member, const Fields<S>& fields, bool required = true) {
    // Keeps a reference to the inner table, not a copy. That is why the functions below return
    // references to function-local statics; a table built as a temporary would leave it dangling.
    return {name, required, [member, &fields](RecordReader& r, const Json& j, const std::string& p, T& o) {
                ReadRecord(r, j, p, fields, o.*member);
            }};
}

// Calls each(item, itemPath) for every element of a list of at most MAX_ENTRIES.
template <typename F>
void EachOf(RecordReader& r, const Json& j, const std::string& path, F&& each) {
    if (!j.is_array()) {
        r.Fail(path, "expected a list, found " + JsonText::Shown(j));
        return;
    }
    // An overlong list is refused as a whole before its first entry is read, so it costs one error
    // line instead of one or more per entry.
    if (j.size() > MapLayout::MAX_ENTRIES) {
        r.Fail(path, "expected at most " + std::to_string(MapLayout::MAX_ENTRIES) + " entries, found " +
                         std::to_string(j.size()));
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) each(j[i], RecordReader::At(path, i));
}

template <typename T, typename S>
Field<T> List(const char* name, std::vector<S> T::*member, const Fields<S>& fields, bool required = true) {
    return {name, required, [member, &fields](RecordReader& r, const Json& j, const std::string& p, T& o) {
                EachOf(r, j, p, [&](const Json& item, const std::string& at) {
                    // A new record for each entry, so an optional field left out here gets its
                    // default and not the value of the entry before. The record is appended even
                    // when reading it failed, which keeps positions in the vector equal to
                    // positions in the file.
                    S value;
                    ReadRecord(r, item, at, fields, value);
                    (o.*member).push_back(value);
                });
            }};
}

// A colour "#RRGGBB"; left out, the member keeps its default.
template <typename T>
Field<T> Colour(const char* name, uint32_t T::*member) {
    return {name, false, [member](RecordReader& r, const Json& j, const std::string& p, T& o) {
                // The length is tested first, so that taking character 0 and starting at begin() +
                // 1 are valid. isxdigit needs the cast because a negative char is outside its
                // domain.
                const bool hex =
                    j.is_string() && j.get_ref<const std::string&>().size() == 7 &&
                    j.get_ref<const std::string&>()[0] == '#' &&
                    std::all_of(j.get_ref<const std::string&>().begin() + 1, j.get_ref<const std::string&>().end(),
                                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
                if (!hex) {
                    r.Fail(p, "expected a colour \"#RRGGBB\", found " + JsonText::Shown(j));
                    return;
                }
                // Exactly six hex digits are left after the '#', so stoul neither throws nor
                // exceeds 24 bits: "#FF8000" gives 0xFF8000, with red in the highest of the three
                // bytes.
                o.*member = static_cast<uint32_t>(std::stoul(j.get_ref<const std::string&>().substr(1), nullptr, 16));
            }};
}

template <typename T>
Field<T> Indices(const char* name, std::vector<int32_t> T::*member) {
    return {name, true, [member](RecordReader& r, const Json& j, const std::string& p, T& o) {
                EachOf(r, j, p, [&](const Json& item, const std::string& at) {
                    // A refused item is still appended, as 0, to keep the positions; the error
                    // already reported makes LoadText discard the layout.
                    int32_t v = 0;
                    ReadWhole(r, item, at, 0, static_cast<int32_t>(MapLayout::MAX_ENTRIES) - 1, v);
                    (o.*member).push_back(v);
                });
            }};
}

// The tables, written once each.
constexpr std::array<const char*, 4> FACING_NAMES = {"+x", "-x", "+z", "-z"};
constexpr std::array<const char*, 4> STATION_KIND_NAMES = {"Stat", "Gun", "Defense", "Locker"};
constexpr std::array<const char*, 2> CHEST_TYPE_NAMES = {"DroneChest", "CurrencyChest"};
// Filled from PropKindName for the values below COUNT, so the names are not repeated here. It is
// initialised by a call and not declared constexpr, so it may still be empty while static
// initialisers of other files run.
const std::array<const char*, static_cast<size_t>(LayoutPropKind::COUNT)> PROP_KIND_NAMES = [] {
    std::array<const char*, static_cast<size_t>(LayoutPropKind::COUNT)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = MapLayoutData::PropKindName(static_cast<LayoutPropKind>(i));
    return names;
}();
constexpr float MIN_SIZE = 0.1f;
// Coordinates run from -MAX_COORDINATE to MAX_COORDINATE, so twice that value is the full span one
// extent can cover.
constexpr float MAX_SIZE = 2.0f * MapLayout::MAX_COORDINATE;
constexpr int32_t MAX_PRICE = 1000000;

// Built on the first call and then kept, as are the tables that follow, which makes the references
// held by Record and List valid. The two corners are checked one by one; their order relative to
// each other is not looked at here.
const Fields<LayoutRect>& RectFields() {
    static const Fields<LayoutRect> f = {Point("min", &LayoutRect::min), Point("max", &LayoutRect::max)};
    return f;
}

const Fields<LayoutSpawner>& SpawnerFields() {
    static const Fields<LayoutSpawner> f = {Num("interval", &LayoutSpawner::interval, 0.1f, 30.0f)};
    return f;
}

const Fields<LayoutWall>& WallFields() {
    static const Fields<LayoutWall> f = {
        Point("from", &LayoutWall::from),
        Point("to", &LayoutWall::to),
        Num("thickness", &LayoutWall::thickness, 0.05f, 5.0f),
        Num("height", &LayoutWall::height, 0.1f, 20.0f),
    };
    return f;
}

const Fields<LayoutRoom>& RoomFields() {
    static const Fields<LayoutRoom> f = {
        Index("id", &LayoutRoom::id),
        Record("area", &LayoutRoom::area, RectFields()),
        Flag("openAtStart", &LayoutRoom::openAtStart),
    };
    return f;
}

// The table sees one blocker at a time, so room and barrier ids are only limited in range; whether
// they exist can be told only once the whole layout is read. The price starts at 1, so a blocker
// that costs nothing is refused.
const Fields<LayoutBlocker>& BlockerFields() {
    static const Fields<LayoutBlocker> f = {
        Index("id", &LayoutBlocker::id),
        Index("fromRoomID", &LayoutBlocker::fromRoomID),
        Index("nextRoomID", &LayoutBlocker::nextRoomID),
        Whole("goldRequired", &LayoutBlocker::goldRequired, 1, MAX_PRICE),
        Point("position", &LayoutBlocker::position),
        Extent("size", &LayoutBlocker::size, MIN_SIZE, MAX_SIZE),
        Indices("nextRoomBarrier", &LayoutBlocker::nextRoomBarrier),
    };
    return f;
}

// halfSize reaches from the center to one side, so its upper limit is MAX_COORDINATE, half of the
// MAX_SIZE used for full sizes.
const Fields<LayoutSpawnBox>& SpawnBoxFields() {
    static const Fields<LayoutSpawnBox> f = {
        Point("center", &LayoutSpawnBox::center),
        Extent("halfSize", &LayoutSpawnBox::halfSize, MIN_SIZE, MapLayout::MAX_COORDINATE),
    };
    return f;
}

const Fields<LayoutBarrier>& BarrierFields() {
    static const Fields<LayoutBarrier> f = {
        Index("id", &LayoutBarrier::id),
        Index("roomID", &LayoutBarrier::roomID),
        Point("position", &LayoutBarrier::position),
        Num("width", &LayoutBarrier::width, MIN_SIZE, MAX_SIZE),
        Choice("facing", &LayoutBarrier::facing, FACING_NAMES),
        Record("spawnBox", &LayoutBarrier::spawnBox, SpawnBoxFields()),
    };
    return f;
}

const Fields<LayoutStation>& StationFields() {
    static const Fields<LayoutStation> f = {
        Choice("kind", &LayoutStation::kind, STATION_KIND_NAMES),
        Index("roomID", &LayoutStation::roomID),
        Point("position", &LayoutStation::position),
    };
    return f;
}

// Guard posts and traps are a place with an id.
template <typename T>
const Fields<T>& PlaceFields() {
    // Each T has its own static table, because the member pointers belong to the type; guard posts
    // and traps share the field names but not the table.
    static const Fields<T> f = {Index("id", &T::id), Index("roomID", &T::roomID), Point("position", &T::position)};
    return f;
}

// Both rewards may be left out or be 0 whatever the chestType, since a field's reader does not
// compare it with its neighbours.
const Fields<LayoutChest>& ChestFields() {
    static const Fields<LayoutChest> f = {
        Index("id", &LayoutChest::id),
        Index("roomID", &LayoutChest::roomID),
        Point("position", &LayoutChest::position),
        Choice("chestType", &LayoutChest::chestType, CHEST_TYPE_NAMES),
        Whole("goldRewardAmount", &LayoutChest::goldRewardAmount, 0, MAX_PRICE, false),
        Whole("diamondRewardAmount", &LayoutChest::diamondRewardAmount, 0, MAX_PRICE, false),
    };
    return f;
}

const Fields<LayoutTeleportPad>& PadFields() {
    static const Fields<LayoutTeleportPad> f = {
        Index("id", &LayoutTeleportPad::id),
        Index("roomID", &LayoutTeleportPad::roomID),
        Point("position", &LayoutTeleportPad::position),
        Index("partner", &LayoutTeleportPad::partner),
    };
    return f;
}

const Fields<LayoutPedestal>& PedestalFields() {
    static const Fields<LayoutPedestal> f = {
        Index("roomID", &LayoutPedestal::roomID),
        Point("position", &LayoutPedestal::position),
        {"weaponID", true,
         [](RecordReader& r, const Json& j, const std::string& p, LayoutPedestal& o) {
             // Read by hand because Whole writes to an int32_t member and this one is a WeaponID.
             // The range is that of a list position, so 9 passes here although WeaponID names only
             // 0 to 7; the cast is still well defined, as the enumeration has a fixed int32_t
             // base.
             int32_t id = 0;
             if (ReadWhole(r, j, p, 0, static_cast<int32_t>(MapLayout::MAX_ENTRIES) - 1, id))
                 o.weaponID = static_cast<WeaponID>(id);
         }},
    };
    return f;
}

const Fields<LayoutPalette>& PaletteFields() {
    static const Fields<LayoutPalette> f = {
        Colour("ground", &LayoutPalette::ground),
        Colour("surround", &LayoutPalette::surround),
        Colour("roomFloor", &LayoutPalette::roomFloor),
        Colour("roomFloorAlt", &LayoutPalette::roomFloorAlt),
        Colour("wall", &LayoutPalette::wall),
        Colour("prop", &LayoutPalette::prop),
        Colour("propAccent", &LayoutPalette::propAccent),
        Colour("foliage", &LayoutPalette::foliage),
    };
    return f;
}

// roomID uses Whole instead of Index because it may be left out and accepts -1, while Index is
// required and starts at 0.
const Fields<LayoutProp>& PropFields() {
    static const Fields<LayoutProp> f = {
        Choice("kind", &LayoutProp::kind, PROP_KIND_NAMES),
        Whole("roomID", &LayoutProp::roomID, -1, static_cast<int32_t>(MapLayout::MAX_ENTRIES) - 1, false),
        Point("position", &LayoutProp::position),
        Extent("size", &LayoutProp::size, MIN_SIZE, MAX_SIZE),
        Num("height", &LayoutProp::height, 0.1f, 20.0f),
    };
    return f;
}

// The table of the root object. A required list must be present but may be empty, as EachOf
// accepts []; palette and props may be missing altogether. Fields are read in this order, so their
// error lines come in this order too.
const Fields<MapLayoutData>& LayoutFields() {
    static const Fields<MapLayoutData> f = {
        Whole("environment", &MapLayoutData::environment, 0, DesignLoader::ENVIRONMENT_COUNT - 1),
        Record("zombieSpawner", &MapLayoutData::zombieSpawner, SpawnerFields()),
        Point("playerStart", &MapLayoutData::playerStart),
        List("floor", &MapLayoutData::floor, RectFields()),
        List("walls", &MapLayoutData::walls, WallFields()),
        List("rooms", &MapLayoutData::rooms, RoomFields()),
        List("blockers", &MapLayoutData::blockers, BlockerFields()),
        List("barriers", &MapLayoutData::barriers, BarrierFields()),
        List("stations", &MapLayoutData::stations, StationFields()),
        List("guardPosts", &MapLayoutData::guardPosts, PlaceFields<LayoutGuardPost>()),
        List("traps", &MapLayoutData::traps, PlaceFields<LayoutTrap>()),
        List("chests", &MapLayoutData::chests, ChestFields()),
        List("teleportPads", &MapLayoutData::teleportPads, PadFields()),
        List("weaponPedestals", &MapLayoutData::weaponPedestals, PedestalFields()),
        Record("palette", &MapLayoutData::palette, PaletteFields(), false),
        List("props", &MapLayoutData::props, PropFields(), false),
    };
    return f;
}

// Keeps the first lines of a broken file and counts the rest: a hostile file can break a
// rule in every one of its thousands of entries.
void CapLines(std::vector<std::string>& errors, size_t before, const std::string& file) {
    // Only lines added since `before` are counted, so those of files loaded earlier stay. A file
    // that goes five lines over the limit keeps the first MAX_ERROR_LINES and gets one closing
    // line that says 5 more.
    const size_t added = errors.size() - before;
    if (added <= MapLayout::MAX_ERROR_LINES) return;
    errors.resize(before + MapLayout::MAX_ERROR_LINES);
    errors.push_back(file + ": " + std::to_string(added - MapLayout::MAX_ERROR_LINES) + " more error(s) not shown");
}

}  // namespace

// Accepts a relative name with '/' between its parts and a lower-case .json ending. The minimum of
// 6 asks for at least one character before the ending: "a.json" passes, ".json" does not.
bool MapLayout::IsContentPath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.size() < 6 || name.substr(name.size() - 5) != ".json") return false;
    // A NUL would end the name where the file is opened: "maps/env0.json\0.json" would open env0's file.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        // min() turns npos into the end of the name for the last part. "maps/env0.json" has 14
        // characters: the parts are 0 to 4 and 5 to 14, then start becomes 15 and the loop ends. A
        // double slash gives an empty part, which is refused.
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

// Collects what a layout is compared with, and the JSON paths that error lines cite. Without a
// game database the defaults and weapon count keep their initial values. The entries of zombieData
// must not be null, as they are dereferenced untested.
MapLayoutExpectation MapLayout::ExpectationFor(const DesignContent& design, int environment) {
    MapLayoutExpectation e;
    e.environment = environment;
    const std::string table = "gameDatabase.mapData";
    e.namedBy = RecordReader::At(table + ".map", static_cast<size_t>(environment));
    e.defaultsAt = RecordReader::At(table + ".defaultMapSaveData", static_cast<size_t>(environment));
    if (const GameDatabase* db = design.gameDatabase.get()) {
        const auto& defaults = db->mapData.defaultMapSaveData;
        if (environment >= 0 && static_cast<size_t>(environment) < defaults.size())
            e.defaults = defaults[static_cast<size_t>(environment)];
        e.weaponCount = db->weaponList.size();
    }
    for (size_t k = 0; k < design.zombieData.size(); ++k) {
        const float reach = design.zombieData[k]->attackRange;
        // Finds the shortest attack range; an empty attackRangeOf means that no kind has been
        // taken yet. With ranges 1.5, 1.0 and 1.0 the result is 1.0 from entry 1, because a tie
        // keeps the earlier kind.
        if (e.attackRangeOf.empty() || reach < e.attackRange) {
            e.attackRange = reach;
            e.attackRangeOf = RecordReader::At("zombieData", k);
        }
    }
    return e;
}

std::unique_ptr<MapLayoutData> MapLayout::LoadText(std::string_view text, const std::string& fileLabel,
                                                   const MapLayoutExpectation& expected,
                                                   std::vector<std::string>& errors) {
    const std::string file = JsonText::Printable(fileLabel);
    // The caller's list may already hold lines from other files, so success is judged by whether
    // it grew during this call, not by whether it is empty.
    const size_t before = errors.size();
    try {
        Json root;
        std::string error;
        if (!JsonText::Parse(text, file, MAX_NESTING, root, error)) {
            errors.push_back(error);
            return nullptr;
        }
        RecordReader r(file, errors);
        auto layout = std::make_unique<MapLayoutData>();
        ReadRecord(r, root, "", LayoutFields(), *layout);
        // The whole-layout check waits until the fields have been read, since a refused field
        // leaves a default in its record and would bring on further, misleading errors.
        if (r.AllRead()) MapLayoutCheck::Run(r, *layout, expected);
        // Trimming always leaves more than `before` lines when it cuts, so the size test below
        // still sees the failure.
        CapLines(errors, before, file);
        if (errors.size() != before) return nullptr;
        // Stores the label as given; the printable form in `file` serves error lines only.
        layout->file = fileLabel;
        return layout;
    } catch (const std::exception& e) {
        // Only running out of memory gets here; it must not leave the loader.
        errors.push_back(file + ": cannot be loaded: " + JsonText::Excerpt(e.what()));
        return nullptr;
    }
}

std::unique_ptr<MapLayoutData> MapLayout::LoadFile(const std::string& path, const MapLayoutExpectation& expected,
                                                   std::vector<std::string>& errors) {
    std::string text, error;
    // The description passed along names the map table entry that asked for this file, so a
    // missing file can be traced back to the design data.
    if (!JsonText::ReadFile(path, MAX_FILE_BYTES, "map layout file",
                            "the layout of environment " + std::to_string(expected.environment) + " (named by " +
                                expected.namedBy + ")",
                            text, error)) {
        errors.push_back(error);
        return nullptr;
    }
    return LoadText(text, path, expected, errors);
}

// Loads the layouts so that a position in `out` is the environment number. Without a game database
// there is nothing to load, which counts as success with an empty list.
bool MapLayout::LoadAll(const std::string& dir, const DesignContent& design,
                        std::vector<std::unique_ptr<MapLayoutData>>& out, std::vector<std::string>& errors) {
    out.clear();
    if (!design.gameDatabase) return true;
    const std::vector<std::string>& names = design.gameDatabase->mapData.map;
    bool ok = true;
    for (size_t e = 0; e < names.size(); ++e) {
        std::unique_ptr<MapLayoutData> layout;
        if (!names[e].empty()) {
            layout = LoadFile(engine::Paths::Join(dir, names[e]), ExpectationFor(design, static_cast<int>(e)), errors);
            // A failed layout does not end the loop, so one run reports the errors of all the
            // named files. An empty name is no failure: it leaves a null entry that holds the
            // place of its environment.
            ok = ok && layout;
        }
        out.push_back(std::move(layout));
    }
    // All or nothing: one bad layout also drops those that loaded, so the caller never gets a
    // partial set.
    if (!ok) out.clear();
    return ok;
}
