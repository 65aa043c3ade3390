/*
 * Keeps an emitter's clock, the time of its last steady emission and a list of burst end times,
 * and derives counts, liveness and the particles themselves from them. Update scales the frame
 * time and passes it to Step, which advances the clock, records emission and drops expired bursts;
 * the queries only read that state. As no particle is stored, a changed setting such as startSpeed
 * also affects particles already out.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Time.h"

namespace engine {

void ParticleSystem::CollisionModule::SetPlane(int index, Transform* plane) {
    if (index < 0 || index >= maxPlaneCount()) return;
    // Grows the list only as far as needed: setting index 3 first makes four entries, with 0 to 2
    // left as default references.
    if (static_cast<int>(planes.size()) <= index) planes.resize(static_cast<size_t>(index) + 1);
    planes[static_cast<size_t>(index)] = Ref<Transform>(plane);
}
Transform* ParticleSystem::CollisionModule::GetPlane(int index) const {
    if (index < 0 || index >= static_cast<int>(planes.size())) return nullptr;
    return planes[static_cast<size_t>(index)].get();
}

template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    gameObject().ForEachComponentInChildren<ParticleSystem>(true, fn);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, so a child's own playOnAwake decides for it.
    if (main.playOnAwake && !playing_) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Tested before playing_, which stays true during a pause; the other order would return
        // early and never resume.
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        // Particles of an earlier run keep their remaining lifetime.
        if (p.emitted_) p.lastEmit_ -= p.time_;
        // Times count from the latest Play, so they are rebased before the clock is zeroed: an end
        // of 10 at time 8 becomes 2, still two seconds away.
        for (double& end : p.bursts_)
            end -= p.time_;
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.emitting_ = false;
        // When only emission stops, emitted_ and bursts_ remain, so Update keeps the clock running
        // and the particles age out.
        if (behavior == StopBehavior::StopEmittingAndClear) {
            p.emitted_ = false;
            p.bursts_.clear();
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.emitted_ = false;
        p.bursts_.clear();
    });
}

void ParticleSystem::Emit(int count) {
    // Not capped here; maxParticles is applied when particles are counted or listed. Particles of
    // one call share the same end time.
    for (int i = 0; i < count; ++i)
        bursts_.push_back(time_ + main.startLifetime);
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emitting_ && emission.enabled && time_ >= main.startDelay;
}

int ParticleSystem::particleCount() const {
    int n = 0;
    for (double end : bursts_)
        n += end > time_ ? 1 : 0;
    if (emitted_ && emission.rateOverTime > 0) {
        const double start = std::max<double>(main.startDelay, lastEmit_ - main.startLifetime);
        // Counts births still within one lifetime. With no delay, life 5, rate 10 and emission
        // ended at 12, time 15 gives from 10, span 2 and 20 particles.
        const double from = std::max(start, time_ - main.startLifetime);
        const double span = lastEmit_ - from;
        if (span >= 0) n += std::max(1, static_cast<int>(span * emission.rateOverTime));
    }
    return std::min(n, main.maxParticles);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& p) {
        if (p.playing_ && p.emitting_) return true; // emitting or waiting for its delay
        if (p.emitted_ && p.time_ < p.lastEmit_ + p.main.startLifetime) return true;
        return std::any_of(p.bursts_.begin(), p.bursts_.end(),
                           [&](double end) { return end > p.time_; });
    };
    if (!withChildren) return alive(*this);
    // Walks the hierarchy without building a list: pools ask this every frame.
    struct Walk {
        // A local struct cannot capture, so the test comes in as `f`. The walk goes depth first
        // and ends at the first hit.
        static bool Any(const Transform& t, const decltype(alive)& f) {
            for (const auto& c : t.gameObject().components())
                if (auto* p = dynamic_cast<const ParticleSystem*>(c.get());
                    p && p->alive() && f(*p))
                    return true;
            for (const Transform* child : t.children())
                if (Any(*child, f)) return true;
            return false;
        }
    };
    return Walk::Any(transform(), alive);
}

void ParticleSystem::Step(double dt) {
    time_ += dt;
    if (isEmitting()) {
        if (!main.loop && time_ >= main.startDelay + main.duration) {
            // Uses the exact end, not the clock, so a long frame adds no extra emission: delay 1
            // and duration 5 give 6 even if time_ is 6.1.
            lastEmit_ = main.startDelay + main.duration;
            emitted_ = true;
            emitting_ = false;
            playing_ = false;
        } else if (emission.rateOverTime > 0) {
            lastEmit_ = time_;
            emitted_ = true;
        }
    }
    std::erase_if(bursts_, [&](double end) { return end <= time_; });
}

namespace {

// A fixed scramble of a particle's emission: its heading and where on the shape it starts.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Unit(std::uint64_t z) {
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

} // namespace

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.clear();
    const double life = main.startLifetime;
    // Also guards the division by life below.
    if (life <= 0) return;
    const Transform& t = transform();
    const std::uint64_t seed = Mix(static_cast<std::uint64_t>(GetInstanceID()));
    auto add = [&](double born, std::uint64_t key) {
        const double age = time_ - born;
        // Bursts are added first, so they take the room under maxParticles before the stream does.
        if (age < 0 || age >= life || static_cast<int>(out.size()) >= main.maxParticles) return;
        const std::uint64_t h = Mix(seed ^ key);
        const float k = static_cast<float>(age / life);
        // 90 degrees is the emitter's up; an arc of 45 gives headings from 45 to 135.
        const float heading =
            (90.0f + (Unit(h) * 2.0f - 1.0f) * std::clamp(shape.arc, 0.0f, 180.0f)) *
            Mathf::Deg2Rad;
        const Vector3 dir{std::cos(heading), std::sin(heading), 0};
        // Hashing again makes the starting offset independent of the heading; it falls between 0
        // and radius.
        const float along = shape.radius * Unit(Mix(h)) + main.startSpeed * static_cast<float>(age);
        Particle p;
        // Uses the transform as it is now, so particles already out follow a moving emitter.
        p.position = t.TransformPoint(dir * along);
        p.size = main.startSize * std::fabs(t.lossyScale().x) *
                 (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(k) : 1.0f);
        p.color = main.startColor;
        if (colorOverLifetime.enabled)
            p.color = p.color * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, k);
        p.age = static_cast<float>(age);
        p.lifetime = static_cast<float>(life);
        out.push_back(p);
    };
    // Bursts: those emitted together told apart by their place in the burst.
    for (size_t i = 0; i < bursts_.size(); ++i) {
        // Equal end times would hash alike, so each entry adds the number of equal ones before it:
        // 0, 1, 2 for a burst of three.
        std::uint64_t same = 0;
        for (size_t j = 0; j < i; ++j)
            same += bursts_[j] == bursts_[i] ? 1 : 0;
        std::uint64_t bits = 0;
        const double born = bursts_[i] - life;
        // Takes the double's exact bits, as converting to an integer would merge births within the
        // same second.
        std::memcpy(&bits, &born, sizeof bits);
        add(born, Mix(bits) + same);
    }
    // The steady stream: one particle every 1/rate seconds from the start delay on, up to the
    // last emission.
    const double rate = emission.rateOverTime;
    if (emitted_ && rate > 0) {
        // Particle n is born at delay + n / rate, and keying on n keeps its heading from frame to
        // frame. With delay 1, rate 10, life 5 and both time and last emission at 8, n runs from
        // 20 to 70; `add` rejects 20, whose age is exactly 5.
        const double first = std::max<double>(0, time_ - life - main.startDelay) * rate;
        const double last = (lastEmit_ - main.startDelay) * rate;
        for (double n = std::ceil(first); n <= last; n += 1)
            add(main.startDelay + n / rate, 0x5EED0000ull + static_cast<std::uint64_t>(n));
    }
}

void ParticleSystem::Update() {
    // Holding the clock is all a pause needs, since ages derive from it.
    if (paused_) return;
    if (!playing_ && !emitted_ && bursts_.empty()) return;
    Step(static_cast<double>(Time::deltaTime()) * main.simulationSpeed);
}

} // namespace engine
