/*
 * Loads skeletons from JSON and computes bone poses from them. SkeletonData::parse bounds the
 * text, parses it and hands the document to a SkeletonReader, which fills bones, slots, skin
 * attachments and animations in that order, each stage looking up names from the earlier ones.
 * Lengths are scaled while reading, so the stored data is already in the caller's units. For
 * playback, applyAnimation samples the timelines into a list of local poses, and
 * computeWorldTransforms combines those along the parent chain. Both lean on rules the reader
 * enforces: parents before children and non-empty timelines with rising times.
 */
#include "engine/io/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/io/AssetFile.h"

namespace engine {

using nlohmann::json;

namespace {

// Largest magnitude accepted for any coordinate, angle or scale.
constexpr double kMaxMagnitude = 1e6;

// Deepest nesting of objects and arrays in the text, strings skipped; stops counting at limit + 1.
int nestingDepth(const std::string& text, int limit) {
    // deepest is what gets returned; depth only follows the brackets open at the moment.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            // Text inside strings is skipped, so a name such as "a[b" adds no depth.
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit settles the answer, so the rest of a long text need not be
            // scanned. With a limit of 3, "[[[[[" returns 4.
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']')
            --depth;
    }
    return deepest;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// Turns a parsed JSON document into SkeletonData; the first fault stops it with a one-line error.
class SkeletonReader {
  public:
    // scale multiplies lengths and positions as they are read. atlas may be null; that becomes a
    // fault only when an attachment needs a region.
    SkeletonReader(const std::string& source, float scale, const Atlas* atlas)
        : source_(source), scale_(scale), atlas_(atlas) {}

    // The order matters: slots and animations look up bones by name, skins look up slots, and
    // setupAttachments needs the finished attachment lists. The chain stops at the first stage
    // that fails, leaving out partly filled, so the caller must drop it.
    bool read(const json& root, SkeletonData& out) {
        if (!header(root, out)) return false;
        if (!bones(root, out) || !slots(root, out) || !skins(root, out) || !setupAttachments(out) ||
            !animations(root, out))
            return false;
        return true;
    }
    const std::string& error() const { return error_; }

  private:
    // Keeps the message in error_ and returns false, so a check can end with "return fail(...)".
    // The source name is added here; messages passed in must not carry it.
    bool fail(const std::string& what) {
        error_ = source_ + ": " + what;
        return false;
    }

    // Refuses keys outside the list, so that a misspelt "rotaton" is reported instead of quietly
    // giving the default rotation. obj must be an object, because the iterator's key() throws for
    // other types; callers test that first.
    bool onlyKeys(const json& obj, std::initializer_list<const char*> allowed,
                  const std::string& who) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* k) { return it.key() == k; });
            if (!known) return fail(who + ": unknown key " + inQuotes(it.key()));
        }
        return true;
    }

    // An absent key gives fallback, or a fault when required. A null is not treated as absent
    // here, unlike in text(), and fails as a non-number.
    bool number(const json& obj, const char* key, float fallback, float& out,
                const std::string& who, bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) return fail(who + ": " + inQuotes(key) + " is missing");
            out = fallback;
            return true;
        }
        if (!it->is_number()) return fail(who + ": " + inQuotes(key) + " must be a number");
        double v = it->get<double>();
        // Tested as a double before narrowing: 1e300 is refused here rather than becoming infinity
        // as a float. The limit applies to the value in the file, before any scaling.
        if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude)
            return fail(who + ": " + inQuotes(key) + " is out of range");
        out = static_cast<float>(v);
        return true;
    }

    // Treats null like an absent key: out is cleared, or the call fails when required. An empty
    // string passes even when required, which is why bone and slot names also go through
    // checkName.
    bool text(const json& obj, const char* key, std::string& out, const std::string& who,
              bool required) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) return fail(who + ": " + inQuotes(key) + " is missing");
            out.clear();
            return true;
        }
        if (!it->is_string()) return fail(who + ": " + inQuotes(key) + " must be a string");
        out = it->get<std::string>();
        if (out.size() > SkeletonData::kMaxNameLength)
            return fail(who + ": " + inQuotes(key) + " is longer than " +
                        std::to_string(SkeletonData::kMaxNameLength) + " characters");
        return true;
    }

    // Bone and slot names: non-empty, no "/", not too long.
    bool checkName(const std::string& name, const std::string& what) {
        // The length limit was already applied by text(), which read the name.
        if (name.empty()) return fail(what + " has an empty name");
        if (name.find('/') != std::string::npos)
            return fail(what + " " + inQuotes(name) + ": names may not contain \"/\"");
        return true;
    }

    // Format and version are checked before the list of known keys, so a file of another kind or
    // version is described as such and not by its first unfamiliar key.
    bool header(const json& root, SkeletonData& out) {
        std::string expected = std::string("expected a top-level \"skeleton\": {\"format\": \"") +
                               SkeletonData::kFormat +
                               "\", \"version\": " + std::to_string(SkeletonData::kVersion) + "}";
        if (!root.is_object())
            return fail("not a salon-skeleton file: the top level is not an object; " + expected);
        auto h = root.find("skeleton");
        if (h == root.end() || !h->is_object())
            return fail("not a salon-skeleton file: " + expected);
        auto format = h->find("format");
        if (format == h->end() || !format->is_string() ||
            format->get<std::string>() != SkeletonData::kFormat)
            return fail("not a salon-skeleton file (\"skeleton\".\"format\" is " +
                        (format == h->end() ? std::string("missing") : format->dump()) + "); " +
                        expected);
        auto version = h->find("version");
        // A version written as 1.0 is a real to the parser and is refused here; the comparison
        // below sees whole numbers only.
        if (version == h->end() || !version->is_number_integer())
            return fail("the salon-skeleton header has no whole-number \"version\"; " + expected);
        if (version->get<long long>() != SkeletonData::kVersion)
            return fail("salon-skeleton version " + version->dump() +
                        " is not supported (this build reads version " +
                        std::to_string(SkeletonData::kVersion) + ")");
        // "name" is accepted so that files may carry it, but its value is not read.
        if (!onlyKeys(*h, {"format", "version", "name", "width", "height"},
                      "the \"skeleton\" header"))
            return false;
        if (!number(*h, "width", 0.f, out.width_, "the \"skeleton\" header") ||
            !number(*h, "height", 0.f, out.height_, "the \"skeleton\" header"))
            return false;
        out.width_ *= scale_;
        out.height_ *= scale_;
        return onlyKeys(root, {"skeleton", "bones", "slots", "skins", "animations"},
                        "the top level");
    }

    // Fills bones_ in file order and guarantees that a parent's index is lower than its child's.
    // computeWorldTransforms depends on that to work in one pass. Several bones without a parent
    // are allowed.
    bool bones(const json& root, SkeletonData& out) {
        auto list = root.find("bones");
        if (list == root.end() || !list->is_array() || list->empty())
            return fail("\"bones\" must be a non-empty array");
        if (list->size() > SkeletonData::kMaxBones)
            return fail("more than " + std::to_string(SkeletonData::kMaxBones) + " bones");
        // Distance of each bone from its root, parallel to out.bones_; a root has 0.
        std::vector<int> depth;
        for (const json& b : *list) {
            // Until the name is known, messages use the index from 0; afterwards who is replaced
            // by the quoted name.
            std::string who = "bone " + std::to_string(out.bones_.size());
            if (!b.is_object()) return fail(who + " is not an object");
            BoneData bone;
            if (!text(b, "name", bone.name, who, true) || !checkName(bone.name, "a bone"))
                return false;
            who = "bone " + inQuotes(bone.name);
            if (out.findBone(bone.name) >= 0) return fail(who + " is listed twice");
            if (!onlyKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"},
                          who))
                return false;
            std::string parent;
            if (!text(b, "parent", parent, who, false)) return false;
            int d = 0;
            if (!parent.empty()) {
                // The current bone is not in bones_ yet, so only earlier bones can be found. That
                // rules out a bone being its own parent and any longer cycle.
                bone.parent = out.findBone(parent);
                if (bone.parent < 0)
                    return fail(who + ": parent " + inQuotes(parent) +
                                " is not a bone listed before it");
                // A root has d = 0 and its child d = 1, so refusing d >= kMaxBoneDepth allows
                // chains of exactly kMaxBoneDepth bones.
                d = depth[static_cast<size_t>(bone.parent)] + 1;
                if (d >= SkeletonData::kMaxBoneDepth)
                    return fail(who + " ends a chain of more than " +
                                std::to_string(SkeletonData::kMaxBoneDepth) +
                                " bones from its root");
            }
            if (!number(b, "x", 0.f, bone.x, who) || !number(b, "y", 0.f, bone.y, who) ||
                !number(b, "rotation", 0.f, bone.rotation, who) ||
                !number(b, "scaleX", 1.f, bone.scaleX, who) ||
                !number(b, "scaleY", 1.f, bone.scaleY, who) ||
                !number(b, "length", 0.f, bone.length, who))
                return false;
            // Only lengths are scaled. With a scale of 0.5 an x of 10 is stored as 5, while
            // rotation and scaleX stay as written, since they do not depend on units.
            bone.x *= scale_;
            bone.y *= scale_;
            bone.length *= scale_;
            depth.push_back(d);
            out.bones_.push_back(std::move(bone));
        }
        return true;
    }

    // Slots are optional and keep the order of the file. The attachment name is only stored here;
    // setupAttachments resolves it once the skin has been read.
    bool slots(const json& root, SkeletonData& out) {
        auto list = root.find("slots");
        if (list == root.end()) return true;
        if (!list->is_array()) return fail("\"slots\" must be an array");
        if (list->size() > SkeletonData::kMaxSlots)
            return fail("more than " + std::to_string(SkeletonData::kMaxSlots) + " slots");
        // Names seen so far: insert() reports a repeat through its second result.
        std::set<std::string> names;
        for (const json& s : *list) {
            std::string who = "slot " + std::to_string(out.slots_.size());
            if (!s.is_object()) return fail(who + " is not an object");
            SlotData slot;
            if (!text(s, "name", slot.name, who, true) || !checkName(slot.name, "a slot"))
                return false;
            who = "slot " + inQuotes(slot.name);
            if (!names.insert(slot.name).second) return fail(who + " is listed twice");
            if (!onlyKeys(s, {"name", "bone", "attachment"}, who)) return false;
            std::string bone;
            if (!text(s, "bone", bone, who, true)) return false;
            slot.bone = out.findBone(bone);
            if (slot.bone < 0) return fail(who + ": bone " + inQuotes(bone) + " does not exist");
            if (!text(s, "attachment", slot.attachment, who, false)) return false;
            out.slots_.push_back(std::move(slot));
        }
        return true;
    }

    // Adds the attachments of the "default" skin to slots that already exist. Any other skin is a
    // fault, not skipped, so a file that relies on one does not load with pictures missing.
    bool skins(const json& root, SkeletonData& out) {
        auto all = root.find("skins");
        if (all == root.end()) return true;
        if (!all->is_object()) return fail("\"skins\" must be an object");
        for (auto it = all->begin(); it != all->end(); ++it)
            if (it.key() != "default")
                return fail("skin " + inQuotes(it.key()) + ": only the \"default\" skin is read");
        auto skin = all->find("default");
        if (skin == all->end()) return true;
        if (!skin->is_object()) return fail("skin \"default\" must be an object");
        for (auto s = skin->begin(); s != skin->end(); ++s) {
            auto slot = std::find_if(out.slots_.begin(), out.slots_.end(),
                                     [&](const SlotData& d) { return d.name == s.key(); });
            if (slot == out.slots_.end())
                return fail("skin \"default\": no slot " + inQuotes(s.key()));
            if (!s->is_object())
                return fail("skin \"default\" slot " + inQuotes(s.key()) + " must be an object");
            if (s->size() > SkeletonData::kMaxAttachmentsPerSlot)
                return fail("slot " + inQuotes(s.key()) + " has more than " +
                            std::to_string(SkeletonData::kMaxAttachmentsPerSlot) + " attachments");
            for (auto a = s->begin(); a != s->end(); ++a) {
                RegionAttachment att;
                if (!attachment(slot->name, a.key(), *a, att)) return false;
                // Attachments follow the parser's key order, which is sorted by name and not the
                // order of the file. Look them up by name or through setupAttachment, not by an
                // assumed position.
                slot->attachments.push_back(std::move(att));
            }
        }
        return true;
    }

    // Reads one picture, finds its atlas region and precomputes the transform from page texels to
    // bone space, so none of the file's placement values need combining later.
    bool attachment(const std::string& slot, const std::string& name, const json& a,
                    RegionAttachment& att) {
        std::string who = "slot " + inQuotes(slot) + " attachment " + inQuotes(name);
        if (name.empty() || name.size() > SkeletonData::kMaxNameLength)
            return fail(who + ": bad attachment name");
        if (!a.is_object()) return fail(who + " must be an object");
        if (!onlyKeys(a,
                      {"type", "name", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"},
                      who))
            return false;
        std::string type;
        if (!text(a, "type", type, who, false)) return false;
        // A missing "type" means "region", the one type that is read.
        if (!type.empty() && type != "region")
            return fail(who + ": type " + inQuotes(type) + " is not supported (only \"region\")");
        att.name = name;
        if (!text(a, "name", att.regionName, who, false)) return false;
        // The region is named by "name" when given, otherwise by the attachment's own key. Two
        // attachments can share one region this way.
        if (att.regionName.empty()) att.regionName = name;
        if (!number(a, "x", 0.f, att.x, who) || !number(a, "y", 0.f, att.y, who) ||
            !number(a, "rotation", 0.f, att.rotation, who) ||
            !number(a, "scaleX", 1.f, att.scaleX, who) ||
            !number(a, "scaleY", 1.f, att.scaleY, who) ||
            !number(a, "width", 0.f, att.width, who, true) ||
            !number(a, "height", 0.f, att.height, who, true))
            return false;
        // Tested before scaling; the scale itself is known to be positive from parse(). A zero
        // size would flatten the transform.
        if (att.width <= 0.f || att.height <= 0.f)
            return fail(who + ": width and height must be > 0");
        att.x *= scale_;
        att.y *= scale_;
        att.width *= scale_;
        att.height *= scale_;

        // A missing atlas and an unknown region both give null and share the fault below. Past it,
        // region being set also means atlas_ is set, which the page lookup relies on.
        const AtlasRegion* region = atlas_ ? atlas_->findRegion(att.regionName) : nullptr;
        if (!region)
            return fail(who + " names region " + inQuotes(att.regionName) + " that " +
                        (atlas_ ? atlas_->sourceName() : std::string("the (missing) atlas")) +
                        " lacks");
        att.region = *region;
        const AtlasPage& page = atlas_->pages()[static_cast<size_t>(region->page)];
        att.texture = page.texture;
        // Applied from right to left: texels to attachment space, then scale, rotation and offset.
        // The angle is negated because the helper turns clockwise while the file's positive angles
        // turn counterclockwise.
        att.texelToBone = AffineTransform::translation(att.x, att.y) *
                          AffineTransform::rotationClockwise(-att.rotation) *
                          AffineTransform::scaling(att.scaleX, att.scaleY) * texelToAttachment(att);
        return true;
    }

    // Page texels to the attachment's own space (centred, y up): the picture's original
    // rectangle is stretched over width x height, the packed part sitting at its offset.
    static AffineTransform texelToAttachment(const RegionAttachment& att) {
        const AtlasRegion& r = att.region;
        // Units per original picture pixel. For a width of 100 and an origWidth of 50, sx is 2; an
        // offsetX of 5 then puts the packed part's left edge at -50 + 10 = -40. If the region
        // starts at r.x = 20, texel u = 30 maps to x = -20.
        float sx = att.width / static_cast<float>(r.origWidth);
        float sy = att.height / static_cast<float>(r.origHeight);
        float left = -att.width * 0.5f + r.offsetX * sx;
        // offsetY counts up from the bottom of the original picture, in line with y pointing up.
        float bottom = -att.height * 0.5f + r.offsetY * sy;
        float rx = static_cast<float>(r.x), ry = static_cast<float>(r.y);
        if (!r.rotated) {
            // u right -> x right; v down -> y down from the packed picture's top.
            return {sx, 0.f, 0.f, -sy, left - rx * sx, bottom + (r.height + ry) * sy};
        }
        // Stored turned 90 degrees clockwise: the picture's rows run down the page's columns,
        // its top row in the rightmost column.
        return {0.f, sy, sx, 0.f, left - ry * sx, bottom - rx * sy};
    }

    // Turns the attachment name of each slot into an index in its list. A slot that names none is
    // left alone. One that names a picture fails when the skin lacks it, also when the file has no
    // "skins" at all.
    bool setupAttachments(SkeletonData& out) {
        for (SlotData& slot : out.slots_) {
            if (slot.attachment.empty()) continue;
            for (size_t i = 0; i < slot.attachments.size(); ++i)
                if (slot.attachments[i].name == slot.attachment)
                    slot.setupAttachment = static_cast<int>(i);
            if (slot.setupAttachment < 0)
                return fail("slot " + inQuotes(slot.name) + ": its attachment " +
                            inQuotes(slot.attachment) + " is not in the default skin");
        }
        return true;
    }

    // Reads the animations, each a set of bones with up to three timelines. Both "animations" and
    // the "bones" within one may be absent; an animation without bones leaves the skeleton in its
    // setup pose.
    bool animations(const json& root, SkeletonData& out) {
        auto all = root.find("animations");
        if (all == root.end()) return true;
        if (!all->is_object()) return fail("\"animations\" must be an object");
        if (all->size() > SkeletonData::kMaxAnimations)
            return fail("more than " + std::to_string(SkeletonData::kMaxAnimations) +
                        " animations");
        for (auto it = all->begin(); it != all->end(); ++it) {
            AnimationData anim;
            anim.name = it.key();
            std::string who = "animation " + inQuotes(anim.name);
            if (anim.name.empty() || anim.name.size() > SkeletonData::kMaxNameLength)
                return fail("an animation has an empty or overlong name");
            if (!it->is_object()) return fail(who + " must be an object");
            if (!onlyKeys(*it, {"bones"}, who)) return false;
            auto bones = it->find("bones");
            if (bones != it->end()) {
                if (!bones->is_object()) return fail(who + ": \"bones\" must be an object");
                for (auto b = bones->begin(); b != bones->end(); ++b) {
                    int bone = out.findBone(b.key());
                    if (bone < 0) return fail(who + ": no bone " + inQuotes(b.key()));
                    if (!b->is_object())
                        return fail(who + " bone " + inQuotes(b.key()) + " must be an object");
                    std::string whoBone = who + " bone " + inQuotes(b.key());
                    // Checked before the loop, which lets the choice of kind below take anything
                    // other than "rotate" and "translate" to be "scale".
                    if (!onlyKeys(*b, {"rotate", "translate", "scale"}, whoBone)) return false;
                    for (auto t = b->begin(); t != b->end(); ++t) {
                        BoneTimeline tl;
                        tl.bone = bone;
                        tl.kind = t.key() == "rotate"      ? BoneTimeline::Kind::Rotate
                                  : t.key() == "translate" ? BoneTimeline::Kind::Translate
                                                           : BoneTimeline::Kind::Scale;
                        if (!timeline(*t, whoBone + " " + t.key(), tl)) return false;
                        // back() needs at least one key, which timeline() has just guaranteed.
                        // Since times rise, the last key is the latest, so the duration is the
                        // longest timeline: ends at 1.5 and 2 give 2.
                        anim.duration = std::max(anim.duration, tl.keys.back().time);
                        anim.timelines.push_back(std::move(tl));
                    }
                }
            }
            out.animations_.push_back(std::move(anim));
        }
        return true;
    }

    // Reads the keys of one timeline into tl, whose kind must be set beforehand because it decides
    // the allowed fields, the defaults and the scaling. On success tl.keys is non-empty with
    // strictly rising times, as sample() requires.
    bool timeline(const json& keys, const std::string& who, BoneTimeline& tl) {
        if (!keys.is_array() || keys.empty())
            return fail(who + " must be a non-empty array of keys");
        if (keys.size() > SkeletonData::kMaxKeysPerTimeline)
            return fail(who + " has more than " +
                        std::to_string(SkeletonData::kMaxKeysPerTimeline) + " keys");
        bool rotate = tl.kind == BoneTimeline::Kind::Rotate;
        // A left-out component means no change from the setup pose: 1 where the value is
        // multiplied (scale), 0 where it is added (translate).
        float fallback = tl.kind == BoneTimeline::Kind::Scale ? 1.f : 0.f;
        for (const json& k : keys) {
            std::string whoKey = who + " key " + std::to_string(tl.keys.size());
            if (!k.is_object()) return fail(whoKey + " is not an object");
            if (rotate ? !onlyKeys(k, {"time", "angle", "curve"}, whoKey)
                       : !onlyKeys(k, {"time", "x", "y", "curve"}, whoKey))
                return false;
            Keyframe key;
            // A missing time counts as 0, so only the first key can leave it out; a later one
            // would fail the test for increasing times.
            if (!number(k, "time", 0.f, key.time, whoKey)) return false;
            if (key.time < 0.f || key.time > SkeletonData::kMaxTime)
                return fail(whoKey + ": time must lie in 0 to " +
                            std::to_string(static_cast<int>(SkeletonData::kMaxTime)) + " seconds");
            // Equal times are refused too, because sample() divides by the difference between
            // neighbouring keys.
            if (!tl.keys.empty() && key.time <= tl.keys.back().time)
                return fail(whoKey + ": key times must increase");
            if (rotate) {
                // A rotation uses only the a component; translate and scale keep x in a and y in
                // b.
                if (!number(k, "angle", 0.f, key.a, whoKey)) return false;
            } else if (!number(k, "x", fallback, key.a, whoKey) ||
                       !number(k, "y", fallback, key.b, whoKey)) {
                return false;
            }
            // Offsets are lengths and follow the skeleton's scale, as the bone positions do.
            // Angles and scale factors do not.
            if (tl.kind == BoneTimeline::Kind::Translate) {
                key.a *= scale_;
                key.b *= scale_;
            }
            std::string curve;
            if (!text(k, "curve", curve, whoKey, false)) return false;
            // Stepped holds this key's value until the next key. An absent curve means linear.
            if (curve == "stepped")
                key.stepped = true;
            else if (!curve.empty() && curve != "linear")
                return fail(whoKey + ": curve must be \"linear\" or \"stepped\", not " +
                            inQuotes(curve));
            tl.keys.push_back(key);
        }
        return true;
    }

    std::string source_;
    float scale_;
    // Not owned: the caller keeps the atlas alive while the reader runs.
    const Atlas* atlas_;
    std::string error_;
};

// Returns the finished skeleton, or nullptr with one line in error if that is not null. The limits
// on size and nesting are applied before the parser sees the text, since its work grows with both.
// A partly filled skeleton never leaves this function.
std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& text,
                                                  const std::string& sourceName,
                                                  std::shared_ptr<const Atlas> atlas, float scale,
                                                  std::string* error) {
    auto failWith = [&](const std::string& what) -> std::shared_ptr<SkeletonData> {
        if (error) *error = readableText(sourceName + ": " + what);
        return nullptr;
    };
    // Written as !(scale > 0) so that NaN fails too, as every comparison with NaN is false;
    // isfinite() then stops infinity.
    if (!(scale > 0.f) || !std::isfinite(scale)) return failWith("the scale must be a number > 0");
    if (text.size() > kMaxFileBytes)
        return failWith("the skeleton is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
        return failWith("objects and arrays nest deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels");
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        size_t bracket = what.find("] ");
        // Drops the library's "[json.exception...] " prefix and keeps the readable part. The
        // bracket test alone could match a "] " later in some other message.
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        return failWith("not valid JSON (" + what + ")");
    }
    auto data = std::make_shared<SkeletonData>();
    data->sourceName_ = sourceName;
    data->atlas_ = atlas;
    SkeletonReader reader(sourceName, scale, atlas.get());
    if (!reader.read(root, *data)) {
        // The reader's message already starts with the source name, so failWith would put it there
        // twice.
        if (error) *error = readableText(reader.error());
        return nullptr;
    }
    return data;
}

// Passes the same size limit to the file read, so an oversized file is refused there; parse()
// tests it again for callers that bring their own text.
std::shared_ptr<SkeletonData> SkeletonData::loadFile(const std::string& file,
                                                     std::shared_ptr<const Atlas> atlas,
                                                     float scale, std::string* error) {
    std::string text;
    if (!readAssetFile(file, text, error, kMaxFileBytes)) return nullptr;
    return parse(text, file, std::move(atlas), scale, error);
}

// Linear search; -1 when there is no such bone. While a file is being read it sees only the bones
// added so far, which bones() uses to enforce the order of parents.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers to an element of animations_, so it must not be used after this SkeletonData
// is gone. Returns nullptr for an unknown name.
const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const AnimationData& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// One local pose per bone, at the same index as in bones_; the other pose functions rely on this
// pairing.
std::vector<BonePose> SkeletonData::setupPose() const {
    std::vector<BonePose> pose(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = bones_[i];
        pose[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    return pose;
}

namespace {

// The timeline's value at time: held before the first and after the last key.
void sample(const std::vector<Keyframe>& keys, float time, float& a, float& b) {
    // front() and back() need at least one key. With a single key, one of these two tests holds
    // for any ordinary time, so the search below always has a key on both sides.
    if (time <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    if (time >= keys.back().time) {
        a = keys.back().a;
        b = keys.back().b;
        return;
    }
    // Finds the first key later than time. The early returns ensure it is neither the first key
    // nor the end, so next - 1 is valid. A time exactly on a key makes that key k0, which gives t
    // = 0 and its exact value.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (k0.stepped) {
        a = k0.a;
        b = k0.b;
        return;
    }
    // For keys at 0 and 2 seconds with values 10 and 20, time 0.5 gives t = 0.25 and 12.5. Angles
    // are blended as plain numbers: from 350 to 10 the halfway value is 180, not 0.
    float t = (time - k0.time) / (k1.time - k0.time);
    a = k0.a + (k1.a - k0.a) * t;
    b = k0.b + (k1.b - k0.b) * t;
}

}  // namespace

// Replaces pose entirely, so nothing remains of an earlier animation and the caller need not size
// it. The animation must belong to this skeleton, because its timelines hold bone indices. Time is
// not wrapped: past the last key the pose is held, so looping is up to the caller.
void SkeletonData::applyAnimation(const AnimationData& animation, float time,
                                  std::vector<BonePose>& pose) const {
    pose = setupPose();
    for (const BoneTimeline& tl : animation.timelines) {
        float a = 0.f, b = 0.f;
        sample(tl.keys, time, a, b);
        const BoneData& setup = bones_[static_cast<size_t>(tl.bone)];
        BonePose& p = pose[static_cast<size_t>(tl.bone)];
        switch (tl.kind) {
            // Key values are relative to the setup pose: a bone set up at 30 degrees with a key of
            // 15 ends at 45. The kinds write separate fields, so the order of a bone's timelines
            // does not matter.
            case BoneTimeline::Kind::Rotate:
                p.rotation = setup.rotation + a;
                break;
            case BoneTimeline::Kind::Translate:
                p.x = setup.x + a;
                p.y = setup.y + b;
                break;
            case BoneTimeline::Kind::Scale:
                // Scale multiplies instead of adding: a setup of 2 with a key of 1.5 gives 3, and
                // a key of 1 changes nothing.
                p.scaleX = setup.scaleX * a;
                p.scaleY = setup.scaleY * b;
                break;
        }
    }
}

// Combines local poses into one transform per bone, in skeleton space. One forward pass is enough
// because bones() put each parent before its children, so world[parent] is final when a child
// reads it. If pose is shorter than the bone list, the remaining entries are not computed.
void SkeletonData::computeWorldTransforms(const std::vector<BonePose>& pose,
                                          std::vector<AffineTransform>& world) const {
    world.resize(bones_.size());
    for (size_t i = 0; i < bones_.size() && i < pose.size(); ++i) {
        const BonePose& p = pose[i];
        // Scale first, then rotation, then offset, with the same negated angle as for attachments.
        AffineTransform local = AffineTransform::translation(p.x, p.y) *
                                AffineTransform::rotationClockwise(-p.rotation) *
                                AffineTransform::scaling(p.scaleX, p.scaleY);
        int parent = bones_[i].parent;
        // The parent's transform is applied last. With a parent at (10, 0) turned by 90 degrees
        // and a child at x = 5, the child's origin lands at (10, 5). The parent's scale carries
        // over in the same way.
        world[i] = parent < 0 ? local : world[static_cast<size_t>(parent)] * local;
    }
}

}  // namespace engine
