/*
 * Assembles the mart's settings in layers: values built into the code, then the shipped mart.json,
 * then the file given to Load. Overlay applies one layer and replaces a value only when the new
 * one passes its checks, so a faulty entry costs that entry and not the rest. Number and item
 * lists are replaced whole, while texts are merged key by key.
 */
#include "platform/engine/Log.h"
#include "scenes/MartSettings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/SettingsReader.h"
#include "platform/device/ShippedData.h"
#include "core/Game.h"

using nlohmann::json;

namespace {

// Customers ask for any of the first 31 items and the menu shows one entry per item, so the
// built-in list must be long enough on its own.
std::vector<MartItem> BuiltInItems() {
    std::vector<MartItem> out;
    const char* packs[] = {"can", "bottle", "bag", "bar", "carton", "cup", "box", "jerrycan"};
    for (int k = 0; k < 36; ++k) {
        MartItem item;
        item.name = "Item " + std::to_string(k + 1);
        // Prices rise in steps of two, from 5 for the first item to 75 for the last.
        item.price = 5 + 2 * k;
        const float hue = static_cast<float>(k) / 36.0f;
        // Three sine waves a third of a turn apart spread the hues over the list. Channels stay
        // between 0.05 and 0.95, so none needs clamping.
        item.colour = {0.5f + 0.45f * std::sin(6.283f * hue), 0.5f + 0.45f * std::sin(6.283f * (hue + 0.33f)),
                       0.5f + 0.45f * std::sin(6.283f * (hue + 0.66f))};
        // The eight shapes repeat, so item 9 is a can again.
        item.pack = packs[k % 8];
        out.push_back(item);
    }
    return out;
}

// Reads into a local list and hands it over at the end, so `out` is untouched when any entry is
// refused. An empty list counts as a failure.
bool WholeNumbers(const json& node, int minimum, std::vector<int>& out) {
    if (!node.is_array() || node.empty()) return false;
    std::vector<int> read;
    for (const json& v : node) {
        // The range is checked as long long before the value is read as int, so a large number is
        // refused instead of wrapping.
        if (!v.is_number_integer() || v.get<long long>() < minimum || v.get<long long>() > 1000000) return false;
        read.push_back(v.get<int>());
    }
    out = std::move(read);
    return true;
}

bool ReadItems(const json& list, std::vector<MartItem>& out) {
    if (!list.is_array()) return false;
    std::vector<MartItem> read;
    std::set<std::string> names;
    for (const json& e : list) {
        MartItem item;
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("price") ||
            !e["price"].is_number_integer())
            return false;
        item.name = e["name"].get<std::string>();
        const long long price = e["price"].get<long long>();
        // insert reports false for a name already seen, so one duplicate rejects the whole list.
        if (item.name.empty() || price < 1 || price > 100000 || !names.insert(item.name).second) return false;
        item.price = static_cast<int>(price);
        // A colour may be left out, but a malformed one rejects the list. Numbers outside the
        // range are only clamped, 1.3 becoming 1.
        if (auto c = e.find("colour"); c != e.end()) {
            if (!c->is_array() || c->size() != 3) return false;
            for (int k = 0; k < 3; ++k) {
                if (!(*c)[k].is_number()) return false;
                item.colour[k] = std::clamp((*c)[k].get<float>(), 0.0f, 1.0f);
            }
        }
        // A pack that is missing or not a string leaves the item's default in place.
        if (auto p = e.find("pack"); p != e.end() && p->is_string()) item.pack = p->get<std::string>();
        read.push_back(item);
    }
    if (read.size() < 31) return false;
    out = std::move(read);
    return true;
}

}  // namespace

std::string MartSettings::Text(const std::string& key) const {
    auto it = texts.find(key);
    // An unknown key is returned as its own text, so a prompt is not left blank.
    return it == texts.end() ? key : it->second;
}

namespace {

void Overlay(const json& root, MartSettings& s) {
    // On failure s.items keeps what the layer below had put there.
    if (auto it = root.find("items"); it != root.end() && !ReadItems(*it, s.items))
        Log::Warning("Mart settings: 'items' must list at least 31 items with unique names and whole prices from 1; "
                     "using the built-in items");
    const auto numbers = [&root](const char* key, int minimum, std::vector<int>& out) {
        if (auto it = root.find(key); it != root.end() && !WholeNumbers(*it, minimum, out))
            Log::Warning("Mart settings: '{}' must be a non-empty list of whole numbers from {}; using the built-in list",
                         key, minimum);
    };
    numbers("packagingCost", 0, s.packagingCost);
    numbers("DeliveryChargesCost", 0, s.DeliveryChargesCost);
    numbers("CustomerShoppingTimings", 0, s.CustomerShoppingTimings);
    const auto whole = [&root](const char* key, int minimum, int maximum, int& out) {
        auto it = root.find(key);
        if (it == root.end()) return;
        // On refusal `out` is unchanged, and the warning prints that kept value.
        if (auto v = rs::SettingsReader::Whole(*it, minimum, maximum))
            out = static_cast<int>(*v);
        else
            Log::Warning("Mart settings: '{}' must be a whole number from {} to {}; using {}", key, minimum, maximum, out);
    };
    whole("carWashPrice", 1, 1000000, s.carWashPrice);
    // The shop has six shelf spots; each customer of a wave takes its own.
    whole("MaxNumberOfCustomersCanSpawn", 1, 6, s.MaxNumberOfCustomersCanSpawn);
    // Entries that are not strings are skipped silently; other keys keep their earlier text.
    if (auto t = root.find("texts"); t != root.end() && t->is_object())
        for (auto& [key, value] : t->items())
            if (value.is_string()) s.texts[key] = value.get<std::string>();
}

}  // namespace

MartSettings MartSettings::Defaults() {
    MartSettings s;
    s.items = BuiltInItems();
    s.texts = {{"Counter", "Deal with the Customer"}, {"SaleItem", "Sell the item"}, {"Computer", "Use the Computer"}};
    // With exceptions off, broken JSON gives a value that is not an object, so the built-in
    // settings stand.
    const json shipped = json::parse(rs::ShippedFile("mart.json"), nullptr, /*allow_exceptions=*/false);
    if (shipped.is_object()) Overlay(shipped, s);
    return s;
}

MartSettings MartSettings::Load(const std::string& path) {
    MartSettings s = Defaults();
    const rs::SettingsReader file(path, "Mart settings");
    // A file that did not load leaves the defaults as they are.
    if (file.loaded()) Overlay(file.root(), s);
    return s;
}
