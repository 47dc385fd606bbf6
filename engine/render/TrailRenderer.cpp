/*
 * Lays points behind moving objects and ages them, one step per frame for the whole list of live
 * trails. Enabling a trail or switching emission on puts it in that list; the hook installed by
 * the constructor calls SimulateAll in the late update, which drops expired points and lays new
 * ones. A trail that stops emitting stays listed until its last point has gone. The tracked_ flag
 * mirrors membership of the list, so Track, Untrack and Reset have to change both together.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/memory/ReservedVector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<TrailRenderer*>& Simulated() {
    static std::vector<TrailRenderer*> trails;
    return trails;
}

// Trails emitting at once that the lists hold without growing.
constexpr std::size_t kTrailRoom = 256;

std::vector<TrailRenderer*>& WalkScratch() {
    static std::vector<TrailRenderer*> trails = ReservedVector<TrailRenderer*>(kTrailRoom);
    return trails;
}

// The initialiser of the local static runs on the first call, and later calls from Track or other
// constructors do nothing.
void InstallFrameStep() {
    // Hooks outlive global resets, so the step is added once per process; it runs beside the
    // particles' step, after every object has moved this frame.
    static const bool installed = [] {
        MainLoop::AddHook(LoopStage::LateUpdate, 1001, [] { TrailRenderer::SimulateAll(Time::deltaTime()); });
        Simulated().reserve(kTrailRoom);
        return true;
    }();
    (void)installed;
}

GlobalResetRegistrar resetTrails(ResetOrder::Engine, [] { TrailRenderer::Reset(); });

}  // namespace

TrailRenderer::TrailRenderer() {
    InstallFrameStep();
}

TrailRenderer::~TrailRenderer() {
    Untrack();
}

void TrailRenderer::SetEmitting(bool emitting) {
    emitting_ = emitting;
    if (emitting && isActiveAndEnabled()) {
        Track();
    }
}

float TrailRenderer::AgeFraction(int index) const {
    const float age = clock_ - points_.at(static_cast<std::size_t>(index)).birthTime;
    // With a lifetime of 0.5 s, a point 0.125 s old gives 0.25, and a width going from 0.2 to 0 is
    // then 0.15. A lifetime of zero counts as fully aged, which avoids the division.
    return time_ > 0.0f ? Mathf::Clamp01(age / time_) : 1.0f;
}

float TrailRenderer::WidthAt(int index) const {
    return Mathf::Lerp(startWidth_, endWidth_, AgeFraction(index));
}

Color TrailRenderer::ColorAt(int index) const {
    return Color::Lerp(startColor_, endColor_, AgeFraction(index));
}

void TrailRenderer::Simulate(float seconds) {
    if (seconds < 0.0f) {
        return;
    }
    clock_ += seconds;
    const float now = clock_;
    const float life = time_;
    // Expiry comes before the emission check, so a stopped or disabled trail still fades.
    std::erase_if(points_, [now, life](const Point& p) { return now - p.birthTime >= life; });
    if (!emitting_ || !isActiveAndEnabled()) {
        return;
    }
    const Vector3 here = transform()->position();
    // An object standing still lays a new point once its last one has expired, because the list is
    // then empty.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_) {
        points_.push_back(Point{here, now});
    }
}

const std::vector<TrailRenderer*>& TrailRenderer::Live() {
    return Simulated();
}

void TrailRenderer::SimulateAll(float deltaSeconds) {
    // A copy: a trail that runs out of points leaves the list during the walk. Kept between frames
    // so that the walk allocates nothing.
    std::vector<TrailRenderer*>& trails = WalkScratch();
    trails.assign(Simulated().begin(), Simulated().end());
    for (TrailRenderer* trail : trails) {
        trail->Simulate(deltaSeconds);
        if (!trail->emitting_ && trail->points_.empty()) {
            trail->Untrack();
        }
    }
}

void TrailRenderer::Reset() {
    // Track returns early while the flag is set, so a trail that survives the reset could not be
    // listed again without this.
    for (TrailRenderer* trail : Simulated()) {
        trail->tracked_ = false;
    }
    Simulated().clear();
}

void TrailRenderer::OnEnable() {
    if (emitting_) {
        Track();
    }
}

void TrailRenderer::OnDisable() {
    // An inactive object lays no points; the ones it has go on fading.
    if (points_.empty()) {
        Untrack();
    }
}

void TrailRenderer::Track() {
    if (tracked_) {
        return;
    }
    InstallFrameStep();
    Simulated().push_back(this);
    tracked_ = true;
}

void TrailRenderer::Untrack() {
    if (!tracked_) {
        return;
    }
    std::erase(Simulated(), this);
    tracked_ = false;
}

void TrailRenderer::RegisterType() {
    // Emission set by property goes through SetEmitting, so it also lists an active trail.
    TypeRegistry::Register<TrailRenderer>("TrailRenderer")
        .Property("time", &TrailRenderer::time, &TrailRenderer::SetTime)
        .Property("minVertexDistance", &TrailRenderer::minVertexDistance, &TrailRenderer::SetMinVertexDistance)
        .Property("startWidth", &TrailRenderer::startWidth, &TrailRenderer::SetStartWidth)
        .Property("endWidth", &TrailRenderer::endWidth, &TrailRenderer::SetEndWidth)
        .Property("startColor", &TrailRenderer::startColor, &TrailRenderer::SetStartColor)
        .Property("endColor", &TrailRenderer::endColor, &TrailRenderer::SetEndColor)
        .Property("emitting", &TrailRenderer::emitting, &TrailRenderer::SetEmitting);
}

}  // namespace engine
