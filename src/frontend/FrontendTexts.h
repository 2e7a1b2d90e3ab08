#pragma once
// The words of the title, menu and loading screens, from data/frontend.json over the copy of
// that file built into the game. A missing or broken file, or a value of the wrong type, is
// logged and the built-in text stays, so a bad file never leaves a button blank.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class FrontendTexts {
public:
    // The built-in copy's texts only.
    FrontendTexts();
    static FrontendTexts Load(const std::filesystem::path& path = DefaultPath());
    static FrontendTexts FromJson(const std::string& text, const std::string& source = "frontend texts");
    static std::filesystem::path DefaultPath();

    // "menu.play"; an unknown key answers the key itself, with a warning.
    std::string Get(const std::string& key) const;
    const std::vector<std::string>& tips() const { return tips_; }

private:
    void Overlay(const nlohmann::json& root, const std::string& source);
    std::map<std::string, std::string> texts_;
    std::vector<std::string> tips_;
};
