#pragma once
// The mart's customer characters: low-poly people of different looks, each with a navigation
// agent, an animator whose "IsReached" switches walking and standing, the mood icon above the
// head, the product carried out in the right hand and a sound when served.
#include <memory>
#include <vector>

#include "core/Game.h"
#include "platform/engine/Template.h"
#include "platform/audio/AudioClip.h"


class CustomerTemplates {
public:
    // The three looks, each with the shopping durations it draws from and the served sound.
    static std::vector<Template> Make(const std::vector<int>& shoppingTimings, rs::AudioClipPtr served);
};
