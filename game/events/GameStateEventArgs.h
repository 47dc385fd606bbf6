#pragma once

#include "game/events/GameEventArgs.h"

namespace game {

struct QualityConfig;

// Bus: the coin total changed, by a win or a purchase. Clear() resets nothing.
class OnCoinCountChangedEventArgs final : public GameEventArgsOf<OnCoinCountChangedEventArgs> {
public:
    static OnCoinCountChangedEventArgs* Create(int count) {
        auto* e = Acquire();
        e->count = count;
        return e;
    }
    int Count() const { return count; }
    void Clear() override {}

private:
    int count = 0;
};

// Bus: the application gained or lost focus. Clear() resets nothing.
class OnGameFocusChangedEventArgs final : public GameEventArgsOf<OnGameFocusChangedEventArgs> {
public:
    static OnGameFocusChangedEventArgs* Create(bool isFocus) {
        auto* e = Acquire();
        e->isFocus = isFocus;
        return e;
    }
    bool IsFocus() const { return isFocus; }
    void Clear() override {}

private:
    bool isFocus = false;
};

// Bus: the quality system applied a level. The configuration belongs to the quality settings;
// Clear() drops it and keeps the level.
class OnQualityLevelChangedEventArgs final : public GameEventArgsOf<OnQualityLevelChangedEventArgs> {
public:
    static OnQualityLevelChangedEventArgs* Create(int qualityLevel, const game::QualityConfig* qualityConfig) {
        auto* e = Acquire();
        e->qualityLevel = qualityLevel;
        e->qualityConfig = qualityConfig;
        return e;
    }
    int QualityLevel() const { return qualityLevel; }
    const game::QualityConfig* QualityConfig() const { return qualityConfig; }
    void Clear() override { qualityConfig = nullptr; }

private:
    int qualityLevel = 0;
    const game::QualityConfig* qualityConfig = nullptr;
};

// Never fired.
class OnRoadUnloadEventArgs final : public GameEventArgsOf<OnRoadUnloadEventArgs> {
public:
    static OnRoadUnloadEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

// Never fired.
class OnLevelRaceStartedEventArgs final : public GameEventArgsOf<OnLevelRaceStartedEventArgs> {
public:
    static OnLevelRaceStartedEventArgs* Create() { return Acquire(); }
    void Clear() override {}
};

}  // namespace game
