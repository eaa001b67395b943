// "pictures.json": how many pixels each picture has per point, so the engine shows a picture
// drawn at twice its size at its size in points.
#include <nlohmann/json.hpp>

#include "core/Registry.h"

namespace assetgen {
namespace {

Bytes makeDensities(BuildContext&) {
    nlohmann::ordered_json densities = nlohmann::ordered_json::object();
    for (const AssetEntry* e : Registry::instance().sorted())
        if (e->isPicture) densities[e->name] = e->picture.scale;
    std::string text = densities.dump(1) + "\n";
    return Bytes(text.begin(), text.end());
}

REGISTER_ASSET("pictures.json", makeDensities);

}  // namespace
}  // namespace assetgen
