/*
 * Sorts desk items into kinds by their node names alone, using fixed lists and no state, so the
 * calls can come in any order. Most lists need the whole name to match, while jewellery is found
 * by a part of the name. One item may belong to several kinds at once. A name on none of the
 * lists, or an empty one, gets false from each test.
 */
#include "rooms/spa/SpaItems.h"

#include <algorithm>
#include <iterator>

namespace {

// N comes from the array, so a list can grow without a count to update. The comparison is by text,
// because name is a std::string.
template <size_t N>
bool oneOf(const std::string& name, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == n; });
}

const char* const kHopTools[] = {
    "shower1_mask",      "spone1_mask", "lemon2_mask",   "lemon1_mask", "browclipper1_mask",
    "acne_needle3_mask", "yanmo1_mask", "yanmo2_mask",   "puff3_mask",  "puff4_mask",
    "brush_mask",        "brush2_mask", "qudougao_mask",
};

const char* const kBottles[] = {"bottle1_mask", "bottle2_mask", "bottle3_mask", "bottle4_mask",
                                "bottle5_mask"};

// Contains all the names of kBottles, so a bottle added there needs an entry here too if it is to
// stay down.
const char* const kNeverPulledUp[] = {"zhuomian_mask", "ximiannai_mask",  "bottle1_mask",
                                      "bottle2_mask",  "bottle3_mask",    "bottle5_mask",
                                      "bottle4_mask",  "pouch_pan4_mask", "dish3_mask"};

// Parts of names, not whole ones: "erding_2" counts because it contains "erding".
const char* const kJewellery[] = {"yan_shuizuan", "zui_shuizuan", "erding", "erhuan", "ershi"};

const char* const kOwnShadow[] = {"ximiannai_mask", "bottle5_mask", "bottle4_mask"};

const char* const kLayerPainters[] = {"runchungao_JQ", "haimian_JQ", "yanbujinghuashuazi_JQ"};

}  // namespace

bool SpaItems::isHopTool(const std::string& name) {
    return oneOf(name, kHopTools);
}

bool SpaItems::isBottle(const std::string& name) {
    return oneOf(name, kBottles);
}

bool SpaItems::isTakenAtFirstMove(const std::string& name) {
    return std::any_of(std::begin(kJewellery), std::end(kJewellery),
                       [&](const char* part) { return name.find(part) != std::string::npos; });
}

bool SpaItems::isNeverPulledUp(const std::string& name) {
    return oneOf(name, kNeverPulledUp);
}

bool SpaItems::keepsItsShadow(const std::string& name) {
    return oneOf(name, kOwnShadow);
}

bool SpaItems::paintsALayer(const std::string& name) {
    return oneOf(name, kLayerPainters);
}

bool SpaItems::isEyelidSticker(const std::string& name) {
    return name == "shuangyanpi_1_JQ" || name == "shuangyanpi_2_JQ";
}
