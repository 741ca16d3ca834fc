/*
 * Builds the inventory panel as a tree of interface objects under a given canvas and returns its
 * controlling component with the panel switched off. Build lays out the root, the tabs and one
 * page for each tab, and the helpers fill the pages with a preview, rows of item buttons and the
 * buy and equip buttons. Each helper creates its objects and stores pointers to them in the
 * component that will drive them, so the components need not search by name. Nothing here reads
 * the database or the save: slot and model counts are fixed, and prices and numbers start as
 * placeholders. Creation order matters, since later siblings are drawn over earlier ones.
 */
#include "ui/InventoryPrefab.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "kit/InterfaceKit.h"
#include "kit/StarDisplay.h"
#include "ui/UIInventory.h"

using engine::Color;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

namespace {

// These counts fix how many buttons and preview pictures are built, whatever the database holds.
// Slots and models are counted separately, so adding an item can mean raising both.
constexpr int PREMIUM_SLOTS = 4;
constexpr int NORMAL_SLOTS = 6;
constexpr int SKIN_SLOTS = 7;
constexpr int WEAPON_MODELS = 8;
constexpr int SKIN_MODELS = 7;

constexpr Color BACKDROP = Color::Hex(0x1B2030);
constexpr Color CARD = Color::Hex(0x2A3146);
constexpr Color ORANGE = Color::Hex(0xFF8A00);
constexpr Color GEM = Color::Hex(0x5AC8FA);
constexpr Color GOLD = Color::Hex(0xFFD23F);
constexpr Color EQUIP_GREEN = Color::Hex(0x2EB85C);
constexpr Color LOCKED_GREY = Color(0.45f, 0.47f, 0.52f, 1);
constexpr Color DARK = Color(0.12f, 0.13f, 0.18f, 1);

// The layers every item button has: the frame of the item in use, its back, the
// undiscovered cover, the unlockable picture with its lock, and the owned picture.
struct ItemLayers {
    // The other layers are made below this button in the tree, so they move and hide with it.
    // MakeRow also adds the item's component to this button's object.
    engine::Button* button = nullptr;
    engine::GameObject* frameEquip = nullptr;
    engine::GameObject* frameBG = nullptr;
    engine::GameObject* undiscovered = nullptr;
    engine::GameObject* unlockable = nullptr;
    engine::Image* unlockableIcon = nullptr;
    // A child of the unlockable layer, so it disappears with that layer. Fill does not copy it;
    // MakeRow does, for item kinds that have a golden form.
    engine::GameObject* lockIcon = nullptr;
    engine::Image* unlocked = nullptr;
    engine::Text* label = nullptr;
};

// Builds one item button centred at x within its row and returns its layers. The button is 14
// taller than wide to leave room for the name: a width of 76 gives 76 by 90. All layers are left
// on here, so the item's component has to choose which ones show.
ItemLayers MakeItem(const std::string& name, engine::Transform& row, float x, float width) {
    ItemLayers l;
    Kit::ButtonParts b = Kit::MakeButton(name, row, Box::At({0.5f, 0.5f}, {x, 0}, {width, width + 14}), "",
                                         Kit::Look(CARD, 16));
    l.button = b.button;
    engine::Transform& t = b.button->GetTransform();
    // The negative inset makes the frame reach 4 beyond the button on each side, which is the part
    // that stays visible as a border.
    l.frameEquip = &Kit::MakeImage("FrameEquip", t, Box::Fill(-4), "round_frame", EQUIP_GREEN)->GetGameObject();
    l.frameEquip->GetTransform().SetSiblingIndex(0);  // a border under the button's face
    l.frameBG = &Kit::MakeImage("FrameBG", t, Box::Fill(4), "round_bg", DARK)->GetGameObject();
    // Shared by the locked and the owned picture, so the item does not jump when its state
    // changes. A width of 76 gives a picture of 56 by 52, raised by 8 to clear the name at the
    // bottom. MakeRow repeats these numbers for the golden picture, so change both together.
    const Box picture = Box::At({0.5f, 0.5f}, {0, 8}, {width - 20, width - 24});
    l.unlockable = Kit::MakeElement("Unlockable", t, Box::Fill());
    l.unlockableIcon = Kit::MakeImage("Icon", l.unlockable->GetTransform(), picture, "", LOCKED_GREY);
    l.lockIcon = &Kit::MakeImage("Lock", l.unlockable->GetTransform(), Box::At({1, 1}, {-14, -14}, {22, 22}),
                                 Kit::ICON_LOCK, Color::White())->GetGameObject();
    l.unlocked = Kit::MakeImage("Unlocked", t, picture, "", Color::Hex(0x8FA3C8));
    // Made after the pictures so that it hides them, and before the name so that the name stays
    // above it. The question mark is its child and goes away with it.
    engine::Image* cover = Kit::MakeImage("Undiscovered", t, Box::Fill(4), "round_cover", Color(0.05f, 0.05f, 0.08f, 1));
    Kit::MakeLabel("Mark", cover->GetTransform(), Box::Fill(), "?", Kit::Label(34, LOCKED_GREY));
    l.undiscovered = &cover->GetGameObject();
    l.label = Kit::MakeLabel("Name", t, Box::At({0.5f, 0}, {0, 12}, {width + 6, 20}), "", Kit::Label(13));
    return l;
}

// Works for any item class with these field names, so weapon and skin buttons share it without a
// common base. Renaming a field in one of those classes breaks the build here. The golden picture
// and the lock are left to MakeRow, as not every kind has them.
template <typename Item>
void Fill(Item& item, const ItemLayers& l) {
    item.btn = l.button;
    item.label = l.label;
    item.frameBG = l.frameBG;
    item.frameEquip = l.frameEquip;
    item.undiscovered = l.undiscovered;
    item.unlockable = l.unlockable;
    item.unlockableIcon = l.unlockableIcon;
    item.unlocked = l.unlocked;
}

engine::Toggle* MakeTab(const char* name, engine::Transform& parent, float x, const char* text,
                        engine::ToggleGroup& group) {
    engine::Image* face = Kit::MakeImage(name, parent, Box::At({0.5f, 1}, {x, -140}, {220, 60}), "button_tab", CARD);
    face->raycastTarget = true;  // the tab takes the tap (kit images take none)
    auto* toggle = face->GetGameObject().AddComponent<engine::Toggle>();
    // The toggle's graphic is the part shown while the tab is on. It is made before the label so
    // that the orange fill does not cover the text.
    toggle->graphic = Kit::MakeImage("Selected", face->GetTransform(), Box::Fill(), "button_tab_on", ORANGE);
    Kit::MakeLabel("Label", face->GetTransform(), Box::Fill(), text, Kit::Label(28));
    toggle->SetGroup(&group);
    return toggle;
}

// One buy button: a diamond price on a coloured button.
Kit::ButtonParts MakePrice(const char* name, engine::Transform& parent, const Box& box, Color color) {
    // The "0" is a placeholder. The returned label is what the equip groups keep as their cost
    // text.
    return Kit::MakeButton(name, parent, box, "0", Kit::Look(color, 30, Kit::ICON_DIAMOND));
}

// Equip and golden sit side by side: centred at -120 and 120 with a width of 220, they leave a gap
// of 20. Unlock is centred and 260 wide, so it overlaps both and has to be shown in their place,
// not beside them.
UIWeaponEquipShared* MakeWeaponEquip(engine::Transform& page) {
    engine::GameObject* group = Kit::MakeElement("WeaponEquip", page, Box::At({0.5f, 0}, {0, 90}, {500, 90}));
    auto* equip = group->AddComponent<UIWeaponEquipShared>();
    engine::Transform& t = group->GetTransform();
    Kit::ButtonParts unlock = MakePrice("InventoryUnlockButton", t, Box::At({0.5f, 0.5f}, {0, 0}, {260, 80}), GEM);
    // A child of the button, placed just above its top edge, so the caption hides together with
    // the button.
    Kit::MakeLabel("Caption", unlock.button->GetTransform(), Box::At({0.5f, 1}, {0, 14}, {260, 24}), "Unlock", Kit::Label(20));
    Kit::ButtonParts golden = MakePrice("InventoryGoldenButton", t, Box::At({0.5f, 0.5f}, {120, 0}, {220, 80}), GOLD);
    Kit::MakeLabel("Caption", golden.button->GetTransform(), Box::At({0.5f, 1}, {0, 14}, {220, 24}), "Golden", Kit::Label(20));
    Kit::ButtonParts equipBtn = Kit::MakeButton("InventoryEquipButton", t, Box::At({0.5f, 0.5f}, {-120, 0}, {220, 80}),
                                                UIWeaponEquipShared::EQUIP_TEXT, Kit::Look(EQUIP_GREEN, 32));
    equip->unlockBtn = unlock.button;
    equip->goldenBtn = golden.button;
    equip->equipBtn = equipBtn.button;
    equip->equipImage = equipBtn.image;
    equip->equipText = equipBtn.label;
    equip->unlockCost = unlock.label;
    equip->goldenCost = golden.label;
    // The order of the two names matters, because the component gets them as a plain list.
    // MakeSkinEquip passes the same pair, so change both to keep the tabs alike.
    equip->sprite = {"button_equip", "round_equipped"};
    return equip;
}

// Skins have no golden form, so there are only two buttons. They share one place and size, which
// means only one of them can be usable at a time.
UISkinEquip* MakeSkinEquip(engine::Transform& page) {
    engine::GameObject* group = Kit::MakeElement("SkinEquip", page, Box::At({0.5f, 0}, {0, 90}, {500, 90}));
    auto* equip = group->AddComponent<UISkinEquip>();
    engine::Transform& t = group->GetTransform();
    Kit::ButtonParts unlock = MakePrice("SkinUnlockButton", t, Box::At({0.5f, 0.5f}, {0, 0}, {260, 80}), GEM);
    Kit::MakeLabel("Caption", unlock.button->GetTransform(), Box::At({0.5f, 1}, {0, 14}, {260, 24}), "Unlock", Kit::Label(20));
    Kit::ButtonParts equipBtn = Kit::MakeButton("SkinEquipButton", t, Box::At({0.5f, 0.5f}, {0, 0}, {260, 80}),
                                                UIWeaponEquipShared::EQUIP_TEXT, Kit::Look(EQUIP_GREEN, 32));
    equip->unlockBtn = unlock.button;
    equip->equipBtn = equipBtn.button;
    equip->equipImage = equipBtn.image;
    equip->equipText = equipBtn.label;
    equip->unlockCost = unlock.label;
    equip->sprite = {"button_equip", "round_equipped"};
    return equip;
}

// Build hangs this card on the panel and not on the guns page, so switching that page off does not
// hide it. The skin description is placed at the same height, so code that changes tabs has to
// deal with the card as well.
UIStats* MakeStats(engine::Transform& panel) {
    engine::Image* card = Kit::MakePanel("Stats", panel, Box::At({0.5f, 1}, {0, -455}, {500, 150}), CARD, false);
    engine::Transform& t = card->GetTransform();
    auto* stats = card->GetGameObject().AddComponent<UIStats>();
    auto* stars = Kit::MakeElement("Stars", t, Box::At({1, 1}, {-80, -24}, {130, 30}))->AddComponent<StarDisplay>();
    // The stars are added from left to right at -40, 0 and 40, so the list index is also the
    // position on screen.
    for (int i = 0; i < 3; ++i)
        stars->star.emplace_back(Kit::MakeImage("Star" + std::to_string(i), stars->GetTransform(),
                                                Box::At({0.5f, 0.5f}, {-40.0f + 40.0f * static_cast<float>(i), 0}, {30, 30}),
                                                "icon_star_empty", GOLD));
    stats->starDisplay = stars;
    const auto left = Kit::Label(24, Color::White(), engine::TextAnchor::MiddleLeft);
    stats->nameLabel = Kit::MakeLabel("Name", t, Box::At({0, 1}, {150, -24}, {280, 34}), "", Kit::Label(30, Color::White(), engine::TextAnchor::MiddleLeft));
    Kit::MakeLabel("DamageCaption", t, Box::At({0, 0.5f}, {80, 0}, {140, 30}), "Damage", left);
    stats->damage = Kit::MakeLabel("Damage", t, Box::At({0, 0.5f}, {190, 0}, {80, 30}), "0", left);
    stats->damagePreview = Kit::MakeLabel("DamagePreview", t, Box::At({0, 0.5f}, {240, 0}, {60, 30}), "", Kit::Label(20, EQUIP_GREEN));
    Kit::MakeLabel("FireRateCaption", t, Box::At({0.5f, 0.5f}, {60, 0}, {140, 30}), "Fire rate", left);
    stats->fireRate = Kit::MakeLabel("FireRate", t, Box::At({0.5f, 0.5f}, {170, 0}, {80, 30}), "0", left);
    stats->fireRatePreview = Kit::MakeLabel("FireRatePreview", t, Box::At({0.5f, 0.5f}, {220, 0}, {60, 30}), "", Kit::Label(20, EQUIP_GREEN));
    stats->description = Kit::MakeLabel("Description", t, Box::At({0.5f, 0}, {0, 28}, {470, 30}), "", Kit::Label(20));
    // Lies exactly over the description, so only one of the two can be read at a time. The damage
    // and fire rate previews instead have their own place to the right of the current value.
    stats->descriptionPreview = Kit::MakeLabel("DescriptionPreview", t, Box::At({0.5f, 0}, {0, 28}, {470, 30}), "", Kit::Label(20, EQUIP_GREEN));
    return stats;
}

// The big picture: one model per id drawn as the item kind's silhouette (the sprite names an
// icon), sparkles behind it, the golden light.
template <typename Models>
void MakeModels(Models& models, engine::Transform& t, int count, const char* word, const char* sprite) {
    // The models are stacked on one spot and all are left on, so the preview has to show one and
    // hide the rest. The list position equals the number in the object's name.
    for (int i = 0; i < count; ++i)
        models.emplace_back(Kit::MakeImage(word + std::to_string(i), t, Box::At({0.5f, 0.5f}, {0, 0}, {220, 130}), sprite));
}

UIPreviewWeapon* MakeWeaponPreview(engine::Transform& page) {
    engine::GameObject* group = Kit::MakeElement("Preview", page, Box::At({0.5f, 1}, {0, -290}, {500, 200}));
    auto* preview = group->AddComponent<UIPreviewWeapon>();
    engine::Transform& t = group->GetTransform();
    // The order is blue, gold, grey, which differs from weaponMat below, where grey comes before
    // gold. An index into one list therefore does not fit the other.
    const Color sparkles[3] = {Color(0.6f, 0.8f, 1, 0.25f), Color(1, 0.85f, 0.2f, 0.4f), Color(0.5f, 0.5f, 0.55f, 0.2f)};
    for (size_t i = 0; i < 3; ++i)
        preview->sparkle[i] = &Kit::MakeImage("Sparkle" + std::to_string(i), t, Box::At({0.5f, 0.5f}, {0, 0}, {300, 190}),
                                              "round_glow", sparkles[i])->GetGameObject();
    // Made after the sparkles and before the models, so the glow lies over the former and behind
    // the weapon.
    preview->pointLight = &Kit::MakeImage("Light", t, Box::At({0.5f, 0.5f}, {0, 0}, {150, 150}), Kit::SPRITE_CIRCLE,
                                          Color(1, 0.95f, 0.6f, 0.35f))->GetGameObject();
    MakeModels(preview->weapons, t, WEAPON_MODELS, "WeaponModel", "Icon_WeaponModel");
    // The tints are plain, locked grey and gold, in that order. The plain one matches the owned
    // picture on the item buttons.
    preview->weaponMat = {Color::Hex(0x8FA3C8), LOCKED_GREY, GOLD};
    return preview;
}

UIPreviewSkin* MakeSkinPreview(engine::Transform& page) {
    engine::GameObject* group = Kit::MakeElement("Preview", page, Box::At({0.5f, 1}, {0, -300}, {500, 220}));
    auto* preview = group->AddComponent<UIPreviewSkin>();
    engine::Transform& t = group->GetTransform();
    preview->sparkle = &Kit::MakeImage("Sparkle", t, Box::At({0.5f, 0.5f}, {0, 10}, {280, 200}), "round_glow",
                                       Color(0.6f, 0.8f, 1, 0.3f))->GetGameObject();
    MakeModels(preview->skins, t, SKIN_MODELS, "SkinModel", "Icon_SkinModel");
    preview->mat = {Color::Hex(0x4A90E2), LOCKED_GREY};
    // Placed on the page and not in the preview group, so hiding the group alone leaves the text
    // visible.
    preview->textDesc = Kit::MakeLabel("Description", page, Box::At({0.5f, 1}, {0, -455}, {480, 60}), "", Kit::Label(24));
    return preview;
}

// Builds a centred row of numbered buttons and adds one reference for each, left to right, so a
// slot's index matches its object's name. The type parameter is the item component to put on the
// buttons, and y is the height above the page's bottom edge.
template <typename Button>
void MakeRow(std::vector<engine::Ref<Button>>& row, engine::Transform& page, const char* name, float y, int slots,
             float width) {
    engine::GameObject* group = Kit::MakeElement(std::string(name) + "Row", page, Box::At({0.5f, 0}, {0, y}, {520, width + 20}));
    const float step = width + 8;
    // Centres the row on zero. Six slots of width 76 have a step of 84 and run from -210 to 210,
    // so the outer edges reach 248 of the 260 available on each side. A seventh slot of that width
    // would reach 290 and stick out; the seven skins fit because they are 64 wide.
    const float first = -step * static_cast<float>(slots - 1) / 2.0f;
    for (int i = 0; i < slots; ++i) {
        ItemLayers l = MakeItem(name + std::to_string(i), group->GetTransform(), first + step * static_cast<float>(i), width);
        auto* item = l.button->GetGameObject().template AddComponent<Button>();
        Fill(*item, l);
        // Decided at compile time: a component without a golden field skips this block, so skin
        // buttons get no golden picture. The picture is added last and is therefore drawn over the
        // other layers of the button.
        if constexpr (requires { item->golden; }) {
            item->lockIcon = l.lockIcon;
            item->golden = Kit::MakeImage("Golden", l.button->GetTransform(), Box::At({0.5f, 0.5f}, {0, 8}, {width - 20, width - 24}), "", GOLD);
        }
        row.emplace_back(item);
    }
}

}  // namespace

// The caller chooses the sorting order, which decides what the panel covers. The returned
// component belongs to the panel's object and lasts no longer than it does.
UIInventory* InventoryPrefab::Build(engine::Transform& canvas, int sortingOrder) {
    engine::Image* shade = Kit::MakePanel("Inventory", canvas, Box::Fill(), BACKDROP, true);
    shade->SetSprite("");
    auto* layer = shade->GetGameObject().AddComponent<engine::Canvas>();
    // Gives the panel its own sorting, so its order does not depend on its place among the
    // canvas's children.
    layer->overrideSorting = true;
    layer->sortingOrder = sortingOrder;
    // Under "Panel" with its "Close" as every modal panel of the HUD, so that what closes one closes this.
    engine::Transform& root = Kit::MakeElement("Panel", shade->GetTransform(), Box::Fill())->GetTransform();
    Kit::MakeLabel("Title", root, Box::At({0.5f, 1}, {0, -60}, {400, 70}), TITLE, Kit::Label(48));
    Kit::ButtonParts close = Kit::MakeButton("Close", root, Box::At({1, 1}, {-50, -60}, {70, 70}), "",
                                             Kit::Look(Color(0.35f, 0.37f, 0.42f, 1), 20, Kit::ICON_CLOSE));

    auto* group = shade->GetGameObject().AddComponent<engine::ToggleGroup>();
    engine::Toggle* guns = MakeTab("GunsTab", root, -115, "Guns", *group);
    engine::Toggle* skins = MakeTab("SkinsTab", root, 115, "Skins", *group);
    // Sets the starting tab without calling listeners. It has to agree with the pages below, where
    // guns stays on and skins is switched off.
    skins->SetIsOnWithoutNotify(false);
    guns->SetIsOnWithoutNotify(true);

    engine::GameObject* gunsPage = Kit::MakeElement("GunsPage", root, Box::Fill());
    engine::GameObject* skinsPage = Kit::MakeElement("SkinsPage", root, Box::Fill());

    auto* weaponTab = gunsPage->AddComponent<UIInventoryWeaponTab>();
    weaponTab->uiPreviewWeapon = MakeWeaponPreview(gunsPage->GetTransform());
    weaponTab->uiStats = MakeStats(root);
    // Heights are measured from the bottom. The premium buttons span 285 to 375, the normal ones
    // 175 to 265, and the captions of the buy buttons end at about 156, so little room is left to
    // move a row or make it taller.
    MakeRow(weaponTab->weaponItemPremium, gunsPage->GetTransform(), "PremiumGun", 330, PREMIUM_SLOTS, 76);
    MakeRow(weaponTab->weaponItemNormal, gunsPage->GetTransform(), "Gun", 220, NORMAL_SLOTS, 76);
    weaponTab->uiWeaponEquip = MakeWeaponEquip(gunsPage->GetTransform());

    auto* skinTab = skinsPage->AddComponent<UIInventorySkinTab>();
    skinTab->uiPreviewSkin = MakeSkinPreview(skinsPage->GetTransform());
    MakeRow(skinTab->skinItem, skinsPage->GetTransform(), "Skin", 260, SKIN_SLOTS, 64);
    skinTab->uiSkinEquip = MakeSkinEquip(skinsPage->GetTransform());
    skinsPage->SetActive(false);

    // Added to the outermost object and not to "Panel", because the `inventory` console command
    // looks for the component on the panel object the manager holds.
    auto* inventory = shade->GetGameObject().AddComponent<UIInventory>();
    inventory->uiInventoryWeaponTab = weaponTab;
    inventory->uiInventorySkinTab = skinTab;
    inventory->closeBtn = close.button;
    // Both lists must keep the order of the Inventory enum, guns at 0 and skins at 1, so that a
    // toggle and its page share an index.
    inventory->tabToggles = {guns, skins};
    inventory->tab = {gunsPage, skinsPage};
    // Switched off last, once everything is wired, so the game starts with the inventory closed.
    shade->GetGameObject().SetActive(false);
    return inventory;
}
