#pragma once
// Where the game's shipped data (data/*.json) is read from, found at run time so a copied or
// installed build finds its own: the command line's --data-root, else a data/ folder beside
// the executable, else the install prefix's share/roadside/data, else the source tree the
// build came from. The log says which. With none of them, each settings file falls back to
// the copy built into the executable.
#include <filesystem>
#include <string>

namespace rs {

class DataRoot {
public:
    // Picks the folder (once, from main; before that the rules run on first use without a
    // --data-root). False when `explicitRoot` is given but holds no data.
    static bool Choose(const std::filesystem::path& explicitRoot = {});
    static const std::filesystem::path& Path();
    // How Path() was found ("--data-root", "beside the executable", ...).
    static const std::string& Source();
    static std::filesystem::path File(const std::string& name) { return Path() / name; }
};

}  // namespace rs
