#pragma once
// The inventory's tab indices. Only the first two have tabs.
enum class Inventory : int { Guns = 0, Skins = 1, Drone = 2 };
