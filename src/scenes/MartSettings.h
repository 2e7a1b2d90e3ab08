#pragma once
// The values the mart leaves to configuration, read from data/mart.json when the GamePlay
// scene is built: the sale items (unique names, since the stock key is the name), the
// candidate packaging and delivery charges, the car-wash price, the customer limit and
// shopping durations, and the interaction labels.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/device/DataRoot.h"

struct MartItem {
    std::string name;
    int price = 10;
    glm::vec3 colour{0.8f};
    std::string pack = "box";  // "can", "bottle", "bag", "bar", "carton", "cup", "box", "jerrycan"
};

struct MartSettings {
    std::vector<MartItem> items;
    std::vector<int> packagingCost{5, 8, 10};
    std::vector<int> DeliveryChargesCost{10, 12, 15};
    int carWashPrice = 5000;
    int MaxNumberOfCustomersCanSpawn = 4;
    std::vector<int> CustomerShoppingTimings{3, 4, 5, 6};
    std::map<std::string, std::string> texts;

    std::string Text(const std::string& key) const;

    // A missing or broken file, or a bad entry, is logged and the shipped value kept.
    static MartSettings Load(const std::string& path = rs::DataRoot::File("mart.json").string());
    static MartSettings Defaults();
};
