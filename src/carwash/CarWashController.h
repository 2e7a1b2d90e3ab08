#pragma once
// On every customer car: hands its cleanliness counter to the bay's measure when enabled,
// reacts to the ends of its paths, and shows the complete button once it is 20 % clean.
#include "core/Game.h"
#include "platform/paint/ChangeCounter.h"

class CarWashController : public Component {
public:
    float AccuracyMultiple = 1.0f;
    Ref<rs::ChangeCounter> CounterObj;
    Ref<GameObject> Happyemoji;
    Ref<GameObject> Unsatisfactory;
    Ref<GameObject> Angry;

    void CarReadyToWash();
    void OnEnable() override;
    void Update() override;

    bool buttonShown() const { return flag; }

    // Where a washer stands to reach `spot` on this car: a couple of metres off the body on
    // the side the spot faces (`side`, outward), level with the spot along that side.
    struct Stand {
        glm::vec3 position;
        glm::vec3 side;
    };
    Stand StandFor(const glm::vec3& spot) const;
    // The next texel still dirty, looked for round the surface from `cursor`, which moves on;
    // -1 when none is left.
    static int NextDirtyTexel(const rs::ChangeCounter& counter, int texels, std::size_t& cursor);

private:
    bool flag = false;
};
