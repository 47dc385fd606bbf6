#pragma once

namespace game {

// The perfect-change hint form as the player's change system sees it. The form itself is UI; a
// headless run has none.
class IPerfectChangeCarHint {
public:
    virtual void SetChangeCarHintImagePosition(bool isPerfect, int index) = 0;
    virtual void ChangeCarHintHide() = 0;

protected:
    ~IPerfectChangeCarHint() = default;
};

// How the change systems reach the views around the race: the hint form and the race camera. Each
// link is a function pointer whose default answers "absent" (no open form, no camera); the UI and
// the camera repoint them when they exist. Reset to the defaults by engine::ResetGlobalState().
class CarChangeViewLinks {
public:
    struct Table {
        // The open PerfectChangeCarForm; nullptr when it is not open.
        IPerfectChangeCarHint* (*openPerfectChangeCarHint)();
        // Points the race camera at the player's current car (after a change).
        void (*updateRaceCameraTarget)();
    };

    static IPerfectChangeCarHint* OpenPerfectChangeCarHint() { return Current().openPerfectChangeCarHint(); }
    static void UpdateRaceCameraTarget() { Current().updateRaceCameraTarget(); }

    static const Table& Defaults();
    static Table& Current();
    static void Reset() { Current() = Defaults(); }
};

}  // namespace game
