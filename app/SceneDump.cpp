/*
 * Collects the running scene and the reports of the caller's callbacks into one JSON object.
 * dumpNode walks the tree by calling itself for each child, makeDump puts the scene beside the
 * other reports, and dumpText turns the whole into text. Nothing is kept between calls, so a dump
 * shows the game at the moment of asking.
 */
#include "app/SceneDump.h"

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace runner {

using nlohmann::json;

namespace {
json pair(float a, float b) {
    return json::array({a, b});
}
}  // namespace

json dumpNode(const engine::Node& node) {
    json j;
    j["kind"] = node.kindName();
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["z"] = node.getLocalZOrder();
    j["visible"] = node.isVisible();
    j["opacity"] = node.getOpacity();
    engine::Color3B c = node.getColor();
    j["color"] = json::array({c.r, c.g, c.b});
    j["position"] = pair(node.getPositionX(), node.getPositionY());
    j["anchor"] = pair(node.getAnchorPoint().x, node.getAnchorPoint().y);
    j["size"] = pair(node.getContentSize().width, node.getContentSize().height);
    j["scale"] = pair(node.getScaleX(), node.getScaleY());
    j["rotation"] = node.getRotation();
    std::string picture = node.getPictureName();
    j["picture"] = picture.empty() ? json(nullptr) : json(picture);

    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Size size = node.getContentSize();
    engine::Rect world =
        node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    // World y grows upwards, so the top edge is the rectangle's largest y: at 900 in a window 1024
    // high, the box's y is 124.
    j["box"] = {{"x", world.getMinX()},
                {"y", win.height - world.getMaxY()},
                {"w", world.size.width},
                {"h", world.size.height}};
    j["actions"] = node.getNumberOfRunningActions();
    json children = json::array();
    // Hidden nodes are written too, with their subtrees; readers have to look at the visible
    // field.
    for (const engine::Node* child : node.getChildren()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

json makeDump(const DumpSources& sources) {
    json dump;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    dump["time"] = director->getTotalTime();
    dump["scene"] = scene ? dumpNode(*scene) : json(nullptr);
    // A callback that is not set gives an empty value, so these three keys are present in every
    // dump. Only the window key is left out.
    dump["game"] = sources.game ? sources.game() : json::object();
    dump["sounds"] = sources.sounds ? sources.sounds() : json::array();
    dump["host"] = sources.host ? sources.host() : json::array();
    if (sources.window) dump["window"] = sources.window();
    dump["log"] = engine::logLines();
    return dump;
}

std::string dumpText(const DumpSources& sources) {
    // With the library's default handling, one byte that is not UTF-8 in a name or log line would
    // throw and lose the whole dump.
    return makeDump(sources).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace runner
