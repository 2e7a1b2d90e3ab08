#pragma once
// A small procedural animator. Scene builders declare bool parameters and the motions each
// drives (open a tank cover, slide a door); game code flips the parameters by name. Motions
// run in game time after the frame's Updates; then the inverse-kinematics pass lets
// components on the same object set hand goals and a look-at weight, which are stored here
// for a renderer to use.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorMotion.h"
#include "platform/engine/Component.h"

namespace rs {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Component {
public:
    float speed = 1.0f;

    void AddBool(const std::string& name, bool defaultValue = false);
    bool HasParameter(const std::string& name) const { return bools_.count(name) > 0; }
    void SetBool(const std::string& name, bool value);  // an unknown name is warned about and ignored
    bool GetBool(const std::string& name) const;

    // Motions toward the given local value; the target's current local value is the "off" end.
    // The parameter is declared (false) if it is not yet.
    void AddRotation(const std::string& parameter, Transform& target, const glm::quat& onLocal, float duration,
                     Ease ease = Ease::InOutQuad);
    void AddRotation(const std::string& parameter, Transform& target, const glm::vec3& onEulerDegrees, float duration,
                     Ease ease = Ease::InOutQuad);
    void AddMove(const std::string& parameter, Transform& target, const glm::vec3& onLocalPosition, float duration,
                 Ease ease = Ease::InOutQuad);
    void AddScale(const std::string& parameter, Transform& target, const glm::vec3& onLocalScale, float duration,
                  Ease ease = Ease::InOutQuad);
    const std::vector<AnimatorMotion>& motions() const { return motions_; }
    // Puts every motion back at its "off" end; parameters that are on play it again from there.
    void Rewind();

    // IK goals, as the pass's handlers set them.
    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) { Goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Clamp01(weight); }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Clamp01(weight); }
    glm::vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    glm::quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetLookAtPosition(const glm::vec3& position) { lookAtPosition_ = position; }
    void SetLookAtWeight(float weight) { lookAtWeight_ = Clamp01(weight); }
    glm::vec3 lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeight_; }

    void LateUpdate() override;

private:
    struct IKGoal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }
    const IKGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }
    void AddMotion(AnimatorMotion motion);
    static void Apply(AnimatorMotion& motion);

    std::map<std::string, bool> bools_;
    std::vector<AnimatorMotion> motions_;
    std::vector<Ref<Component>> handlers_;  // the object's AnimatorIKHandlers
    std::uint64_t handlersVersion_ = 0;
    std::array<IKGoal, 4> goals_{};
    glm::vec3 lookAtPosition_{0.0f};
    float lookAtWeight_ = 0.0f;
};

}  // namespace rs
