#pragma once

#include <memory>
#include <string>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/car/RaceContext.h"
#include "game/core/CarType.h"
#include "game/core/SystemBase.h"
#include "game/level/CarTypeSet.h"

namespace game {

class CarEntity;

// The novice guide: stops the race when the player's car reaches a road of a new type without the
// right vehicle, adds that vehicle's button to the HUD and opens the guide prompt over it. One guide
// kind at a time; every kind registers under this class's id, so Get() finds whichever is on. It
// hears the player's new roads through the race context while it is enabled.
class NoviceGuideSystem : public SystemOf<NoviceGuideSystem>, public INoviceGuide {
public:
    // The race start's entry: the first-level guide in content level 1 (when it has turns), else
    // the unlock guide in the first level after one that unlocked a vehicle (when that vehicle has
    // guide turns), else nothing. The caller checks GuideProperty.ShouldOpenGuideSystem and MaxLevel.
    static void TryOpenNoviceGuideSystem();

    // Guide prompts completed (the analytics' guide counter); 1 when the process starts.
    static int GuideTimes();
    static void SetGuideTimes(int times);

    // The vehicle buttons the HUD starts with while a guide exists.
    const CarTypeSet& InitialCarTypeAddIntoUI() const { return initialCarTypeAddIntoUI; }
    int RemainedGuideTimes() const { return remainedGuideTimes; }
    virtual std::string GetCurrentGuideText() const = 0;

protected:
    // The race of the level being played: the player's change system's.
    static std::shared_ptr<RaceContext> LevelRace();

    explicit NoviceGuideSystem(std::shared_ptr<RaceContext> race);
    void OnEnable() override;
    // Leaves the race context, closes a prompt of its own and restarts a race it had stopped, so a
    // guide removed with the level leaves nothing waiting.
    void OnDisable() override;

    CarEntity* PlayerCar() const { return race ? race->playerCar : nullptr; }
    CarType PlayerCarType() const;
    // The prompt for `type` over a stopped race: adds the HUD button, opens the prompt and waits
    // until it has closed. The race goes on at once (and no prompt shows) when there is no HUD to
    // prompt over or the button cannot be added. Ends quietly when `token` is cancelled.
    static engine::Task<void> StopRaceAndPrompt(NoviceGuideSystem* self, CarType type, engine::CancellationToken token);
    engine::CancellationToken Lifetime() const { return lifetime.Token(); }

    std::shared_ptr<RaceContext> race;
    int remainedGuideTimes = 0;
    CarTypeSet initialCarTypeAddIntoUI;

private:
    engine::CancellationTokenSource lifetime;  // cancelled when the guide goes
    bool raceStopped = false;                  // the time scale is 0 for one of its prompts
};

// Content level 1: one turn per new road type, each with its text; starts the HUD with only the
// start vehicle's button.
class NoviceGuideFirstLevelSystem final : public NoviceGuideSystem {
public:
    NoviceGuideFirstLevelSystem();

    void PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) override;
    // FirstLevelGuideTexts[turn]; a missing text is a content error and shows nothing.
    std::string GetCurrentGuideText() const override;
    int GuideTimesCount() const { return guideTimesCount; }

protected:
    void OnEnable() override;

private:
    static engine::Task<void> Turn(NoviceGuideFirstLevelSystem* self, CarType type, engine::CancellationToken token);

    int guideTimesCount = 0;
};

// The first level after an unlock: prompts for the new vehicle only, whose button is missing until
// the prompt adds it.
class NoviceGuideUnlockCarSystem final : public NoviceGuideSystem {
public:
    explicit NoviceGuideUnlockCarSystem(CarType guideUnlockType);

    void PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) override;
    std::string GetCurrentGuideText() const override;
    CarType GuideUnlockType() const { return guideUnlockType; }

private:
    static engine::Task<void> Turn(NoviceGuideUnlockCarSystem* self, CarType type, engine::CancellationToken token);

    CarType guideUnlockType;
};

// After the unlock guide of the game's first unlockable vehicle: shows the prompt again, without
// stopping the race, whenever a road of that vehicle comes and the player is in another one, until
// the tip check ends it.
class NoviceGuideUnlockCarTipsSystem final : public NoviceGuideSystem {
public:
    explicit NoviceGuideUnlockCarTipsSystem(CarType guideUnlockType);

    void PlayerCarMoveInNewRoad(CarType nextRoadBestCarType) override;
    std::string GetCurrentGuideText() const override;
    CarType GuideUnlockType() const { return guideUnlockType; }

private:
    // At the press of the tip's button: ends the tips when UnlockFirstCarSuccessPerformanceDistance
    // exceeds the distance from the car then active back to where the tip opened. Cars drive toward
    // +Z, so that distance is never positive and any positive setting ends the tips at the first
    // press.
    void CheckTip();

    CarType guideUnlockType;
    float startGuidePositionZ = 0.0f;
};

// The guide text of the first UnlockTypeDetails entry for `type`; empty when none.
std::string UnlockGuideText(CarType type);

}  // namespace game
