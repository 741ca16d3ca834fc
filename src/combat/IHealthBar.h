#pragma once
// What a Health shows its hit points on: a world-space bar over zombies and barriers, or the
// player's segmented bar. Implemented by components on the holder or one of its children.
class IHealthBar {
public:
    virtual void Init() = 0;
    virtual void ShowHP(float hp, float hpMax) = 0;

protected:
    ~IHealthBar() = default;
};
