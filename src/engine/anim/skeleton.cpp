/*
 * Turns skeleton JSON into shared SkeletonData, then poses, animates and draws it. SkeletonLoader
 * resolves bone and slot names to indices, and a Skeleton keeps its bones and slots in the same
 * order, so an Animation may be applied only to a Skeleton made from the same data. A frame runs
 * in the order AnimationState::Update, AnimationState::Apply, Skeleton::UpdateWorldTransform,
 * BuildShapes, because Apply writes local poses and drawing reads the world transforms derived
 * from them. Track entries circulate between spare_, the tracks and retired_, so switching
 * animations reuses memory and an ended entry outlives its callback.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/json_fields.h"

namespace sluice {

using nlohmann::json;
using namespace json_fields;

namespace {

// Corners per circle or ellipse, fixed at load whatever size it is later drawn at.
constexpr int kCircleSegments = 32;

// Works channel by channel, alpha included: a tint of all ones changes nothing, and a tint alpha
// of 0.5 halves the opacity.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// "linear" and "stepped" are curve types of their own and are matched before the ease names. The
// curve belongs to the key it is read from and shapes the stretch from that key to the next.
Curve ParseCurve(const json& key, const std::string& path) {
  const std::string name = String(key, "curve", path, "linear");
  if (name == "linear") return {};
  if (name == "stepped") return {Curve::Type::Stepped, Ease::Linear};
  bool unknown = false;
  const Ease ease = ParseEase(name, &unknown);
  if (unknown) throw ContentError(Path(path, "curve") + ": unknown curve \"" + name + "\"");
  return {Curve::Type::Eased, ease};
}

// `p` is the fraction of the way from one key to the next. Stepped stays at 0 and so holds the
// earlier key's value until the next key's time, when KeyBefore moves on to that key.
float CurveProgress(const Curve& curve, float p) {
  switch (curve.type) {
    case Curve::Type::Linear: return p;
    case Curve::Type::Stepped: return 0;
    case Curve::Type::Eased: return Evaluate(curve.ease, p);
  }
  return p;
}

// Index of the last key at or before `time`, or -1 before the first key.
template <typename Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key later than `time`, and the wanted one sits just before it.
  // With keys at 0, 0.5 and 1, time 0.5 finds index 2 and returns 1, while time 2 finds the end
  // and returns 2. The keys must be sorted by time.
  const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                   [](float t, const Key& key) { return t < key.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// Holds the first value before the first key and the last value from the last key on. `keys` must
// not be empty, since front() and back() are read; Animation::Apply checks that before calling.
Vec2 Sample(const std::vector<BoneKey>& keys, float time) {
  const int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
  const BoneKey& a = keys[i];
  const BoneKey& b = keys[i + 1];
  // The loader insists on strictly increasing times, so the divisor is above zero. Keys at 1 and 3
  // sampled at 1.5 give a fraction of 0.25, which the earlier key's curve then reshapes.
  const float p = CurveProgress(a.curve, (time - a.time) / (b.time - a.time));
  return a.value + (b.value - a.value) * p;
}

Color Sample(const std::vector<ColorKey>& keys, float time) {
  const int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().color;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().color;
  const ColorKey& a = keys[i];
  const ColorKey& b = keys[i + 1];
  return Lerp(a.color, b.color, CurveProgress(a.curve, (time - a.time) / (b.time - a.time)));
}

}  // namespace

// Turns content JSON into SkeletonData; every failure is a ContentError naming the field.
class SkeletonLoader {
 public:
  // Keeps a reference, so the data must outlive the loader. A throw leaves the data partly filled,
  // and the caller has to discard it.
  explicit SkeletonLoader(SkeletonData& data) : data_(data) {}

  // The order matters: slots look up bones, skins look up slots, and animations look up both.
  void Load(const json& root) {
    Object(root, "");
    LoadBones(root);
    LoadSlots(root);
    LoadSkins(root);
    LoadAnimations(root);
  }

 private:
  void LoadBones(const json& root) {
    if (!root.contains("bones")) throw ContentError("bones: missing");
    const json& bones = Array(root["bones"], "bones");
    if (bones.empty()) throw ContentError("bones: a skeleton needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
      const std::string path = Path("bones", i);
      const json& b = Object(bones[i], path);
      BoneData bone;
      bone.name = RequiredString(b, "name", path);
      // FindBone sees just the bones read so far. That catches duplicates here and makes the
      // parent lookup below refuse a later bone or the bone itself, so a parent's index is below
      // its child's and no cycle can form.
      if (data_.FindBone(bone.name) >= 0) throw ContentError(path + ": duplicate bone \"" + bone.name + "\"");
      const std::string parent = String(b, "parent", path);
      if (!parent.empty()) {
        bone.parent = data_.FindBone(parent);
        if (bone.parent < 0) {
          throw ContentError(Path(path, "parent") + ": \"" + parent + "\" is not a bone listed before this one");
        }
      }
      bone.x = Number(b, "x", path, 0);
      bone.y = Number(b, "y", path, 0);
      bone.rotation = Number(b, "rotation", path, 0);
      bone.scaleX = Number(b, "scaleX", path, 1);
      bone.scaleY = Number(b, "scaleY", path, 1);
      bone.length = Number(b, "length", path, 0);
      data_.bones_.push_back(std::move(bone));
    }
  }

  void LoadSlots(const json& root) {
    if (!root.contains("slots")) return;
    const json& slots = Array(root["slots"], "slots");
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::string path = Path("slots", i);
      const json& s = Object(slots[i], path);
      SlotData slot;
      slot.name = RequiredString(s, "name", path);
      if (data_.FindSlot(slot.name) >= 0) throw ContentError(path + ": duplicate slot \"" + slot.name + "\"");
      const std::string bone = RequiredString(s, "bone", path);
      slot.bone = data_.FindBone(bone);
      if (slot.bone < 0) throw ContentError(Path(path, "bone") + ": unknown bone \"" + bone + "\"");
      // Not checked against the skins; a name that no skin provides is simply not drawn.
      slot.attachment = String(s, "attachment", path);
      slot.color = ColorField(s, "color", path, Color{});
      data_.slots_.push_back(std::move(slot));
    }
  }

  void LoadSkins(const json& root) {
    // Made even when the content has no skins, and kept first, because FindAttachment falls back
    // on Skins().front().
    data_.skins_.push_back(Skin{"default", {}});
    if (!root.contains("skins")) return;
    const json& skins = Object(root["skins"], "skins");
    for (const auto& [skinName, skinJson] : skins.items()) {
      const std::string path = Path("skins", skinName);
      Skin* skin = nullptr;
      if (skinName == "default") {
        skin = &data_.skins_.front();
      } else {
        // push_back may move the elements, so the pointer is taken after it and used for this skin
        // only.
        data_.skins_.push_back(Skin{skinName, {}});
        skin = &data_.skins_.back();
      }
      for (const auto& [slotName, slotJson] : Object(skinJson, path).items()) {
        const std::string slotPath = Path(path, slotName);
        const int slot = data_.FindSlot(slotName);
        if (slot < 0) throw ContentError(slotPath + ": unknown slot \"" + slotName + "\"");
        for (const auto& [name, attachment] : Object(slotJson, slotPath).items()) {
          // Keyed by slot index and name together, so one name can stand for different shapes in
          // different slots.
          skin->attachments[{slot, name}] = LoadAttachment(attachment, Path(slotPath, name));
        }
      }
    }
  }

  // `minimum` is the fewest points that make the shape, 3 for a polygon and 2 for a line. Presence
  // is tested first because operator[] on a const object requires the key to exist.
  static std::vector<Vec2> Points(const json& a, const std::string& path, size_t minimum) {
    if (!a.contains("points")) throw ContentError(Path(path, "points") + ": missing");
    const std::string p = Path(path, "points");
    const json& list = Array(a["points"], p);
    if (list.size() < minimum) {
      throw ContentError(p + ": needs at least " + std::to_string(minimum) + " points");
    }
    std::vector<Vec2> points;
    for (size_t i = 0; i < list.size(); ++i) points.push_back(ParsePoint(list[i], Path(p, i)));
    return points;
  }

  // Reduces each attachment type to a list of points plus paint settings, so BuildShapes needs no
  // case for the type. Circles and ellipses go on to read the same fill and outline fields as
  // polygons, while a line returns early.
  static Attachment LoadAttachment(const json& value, const std::string& path) {
    const json& a = Object(value, path);
    const std::string type = RequiredString(a, "type", path);
    Attachment out;
    if (type == "polygon") {
      out.points = Points(a, path, 3);
    } else if (type == "circle" || type == "ellipse") {
      const Vec2 center{Number(a, "x", path, 0), Number(a, "y", path, 0)};
      Vec2 radii;
      if (type == "circle") {
        radii.x = radii.y = RequiredNumber(a, "radius", path);
      } else {
        radii = {RequiredNumber(a, "rx", path), RequiredNumber(a, "ry", path)};
      }
      if (radii.x <= 0 || radii.y <= 0) throw ContentError(path + ": radius must be positive");
      AppendEllipse(out.points, center, radii, Number(a, "rotation", path, 0) * kDegToRad, kCircleSegments);
    } else if (type == "line") {
      out.points = Points(a, path, 2);
      // A line is carried by the outline fields with filling switched off, so drawing tints and
      // scales it as it does an outline.
      out.filled = false;
      out.outline = ColorField(a, "color", path, Color{0, 0, 0, 1});
      out.outlineWidth = RequiredNumber(a, "width", path);
      return out;
    } else {
      throw ContentError(Path(path, "type") + ": unknown attachment type \"" + type +
                         "\" (polygon, circle, ellipse or line)");
    }
    out.fill = ColorField(a, "fill", path, Color{});
    if (a.contains("gradient")) {
      const std::string p = Path(path, "gradient");
      const json& g = Array(a["gradient"], p);
      if (g.size() != 2) throw ContentError(p + ": expected [top colour, bottom colour]");
      // A gradient takes the place of "fill": its first colour overwrites the one just read and
      // serves as the top.
      out.gradient = true;
      out.fill = ParseColor(g[0], Path(p, 0));
      out.fillBottom = ParseColor(g[1], Path(p, 1));
    }
    out.outline = ColorField(a, "outline", path, Color{0, 0, 0, 1});
    out.outlineWidth = Number(a, "outlineWidth", path, 0);
    if (out.outlineWidth < 0) throw ContentError(Path(path, "outlineWidth") + ": must not be negative");
    return out;
  }

  // Reads one timeline and leaves the part that depends on the key type to `read`. An absent
  // timeline gives an empty list, which Animation::Apply treats as not animated. A present but
  // empty one is refused.
  template <typename Key, typename ReadValue>
  static std::vector<Key> Keys(const json& owner, std::string_view name, const std::string& path, float& lastTime,
                               ReadValue read) {
    std::vector<Key> keys;
    if (!owner.contains(name)) return keys;
    const std::string p = Path(path, name);
    const json& list = Array(owner[std::string(name)], p);
    if (list.empty()) throw ContentError(p + ": a timeline needs at least one key");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string keyPath = Path(p, i);
      const json& k = Object(list[i], keyPath);
      Key key;
      key.time = Number(k, "time", keyPath, 0);
      if (key.time < 0) throw ContentError(Path(keyPath, "time") + ": must not be negative");
      // Equal times are refused as well, since Sample divides by the gap between neighbouring
      // keys.
      if (!keys.empty() && key.time <= keys.back().time) {
        throw ContentError(Path(keyPath, "time") + ": keys must be in increasing time order");
      }
      read(k, keyPath, key);
      // The caller passes the same variable for all timelines of an animation, so it ends as the
      // latest key time among them. Rotate keys up to 0.8 and colour keys up to 1.2 give 1.2.
      lastTime = std::max(lastTime, key.time);
      keys.push_back(std::move(key));
    }
    return keys;
  }

  void LoadAnimations(const json& root) {
    if (!root.contains("animations")) return;
    const json& animations = Object(root["animations"], "animations");
    for (const auto& [name, animJson] : animations.items()) {
      const std::string path = Path("animations", name);
      const json& a = Object(animJson, path);
      Animation anim;
      anim.name = name;
      float lastTime = 0;
      if (a.contains("bones")) {
        const std::string bonesPath = Path(path, "bones");
        for (const auto& [boneName, timelines] : Object(a["bones"], bonesPath).items()) {
          const std::string p = Path(bonesPath, boneName);
          BoneTimeline timeline;
          timeline.bone = data_.FindBone(boneName);
          if (timeline.bone < 0) throw ContentError(p + ": unknown bone \"" + boneName + "\"");
          Object(timelines, p);
          // Rotation uses value.x alone, which lets it share BoneKey and Sample with the two-axis
          // timelines.
          timeline.rotate = Keys<BoneKey>(timelines, "rotate", p, lastTime, [](const json& k, auto& kp, BoneKey& key) {
            key.value.x = Number(k, "angle", kp, 0);
            key.curve = ParseCurve(k, kp);
          });
          // A missing coordinate gets the value that changes nothing: 0 for an added offset, 1 for
          // a scale factor.
          const auto readXY = [](float fallback) {
            return [fallback](const json& k, const std::string& kp, BoneKey& key) {
              key.value = {Number(k, "x", kp, fallback), Number(k, "y", kp, fallback)};
              key.curve = ParseCurve(k, kp);
            };
          };
          timeline.translate = Keys<BoneKey>(timelines, "translate", p, lastTime, readXY(0));
          timeline.scale = Keys<BoneKey>(timelines, "scale", p, lastTime, readXY(1));
          anim.bones.push_back(std::move(timeline));
        }
      }
      if (a.contains("slots")) {
        const std::string slotsPath = Path(path, "slots");
        for (const auto& [slotName, timelines] : Object(a["slots"], slotsPath).items()) {
          const std::string p = Path(slotsPath, slotName);
          SlotTimeline timeline;
          timeline.slot = data_.FindSlot(slotName);
          if (timeline.slot < 0) throw ContentError(p + ": unknown slot \"" + slotName + "\"");
          Object(timelines, p);
          // These keys have no curve, as names cannot be blended. An absent name reads as empty,
          // which hides the slot from that key on.
          timeline.attachment = Keys<AttachmentKey>(timelines, "attachment", p, lastTime,
                                                    [](const json& k, auto& kp, AttachmentKey& key) {
                                                      key.name = String(k, "name", kp);
                                                    });
          timeline.color = Keys<ColorKey>(timelines, "color", p, lastTime, [](const json& k, auto& kp, ColorKey& key) {
            key.color = ColorField(k, "color", kp, Color{});
            key.curve = ParseCurve(k, kp);
          });
          anim.slots.push_back(std::move(timeline));
        }
      }
      // Without an explicit value the animation ends at its last key. A longer duration holds the
      // final pose before a loop restarts, and a shorter one leaves later keys unreached.
      anim.duration = Number(a, "duration", path, lastTime);
      if (anim.duration < 0) throw ContentError(Path(path, "duration") + ": must not be negative");
      data_.animations_.push_back(std::move(anim));
    }
  }

  SkeletonData& data_;
};

// Null when this skin has no such attachment for the slot, which tells FindAttachment to try the
// default skin.
const Attachment* Skin::Find(int slot, const std::string& name) const {
  const auto it = attachments.find({slot, name});
  return it == attachments.end() ? nullptr : &it->second;
}

// Writes only the channels that have keys, so animations applied in turn layer up, and the later
// one wins where both have keys. Bone values are built on the setup pose, not on the current one,
// so repeated calls do not accumulate.
void Animation::Apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.Bones();
  for (const BoneTimeline& timeline : this->bones) {
    Bone& bone = bones[timeline.bone];
    const BoneData& setup = *bone.data;
    // With a setup rotation of 30 and linear keys of 0 at time 0 and 90 at time 1, time 0.5 gives
    // 30 + 45 = 75 degrees.
    if (!timeline.rotate.empty()) bone.rotation = setup.rotation + Sample(timeline.rotate, time).x;
    if (!timeline.translate.empty()) {
      const Vec2 t = Sample(timeline.translate, time);
      bone.x = setup.x + t.x;
      bone.y = setup.y + t.y;
    }
    if (!timeline.scale.empty()) {
      const Vec2 s = Sample(timeline.scale, time);
      bone.scaleX = setup.scaleX * s.x;
      bone.scaleY = setup.scaleY * s.y;
    }
  }
  auto& slots = skeleton.Slots();
  for (const SlotTimeline& timeline : this->slots) {
    Slot& slot = slots[timeline.slot];
    if (!timeline.attachment.empty()) {
      const int i = KeyBefore(timeline.attachment, time);
      // Before its first key this timeline shows the setup attachment, unlike the sampled ones,
      // which hold their first key's value.
      slot.attachment = i < 0 ? slot.data->attachment : timeline.attachment[i].name;
    }
    // Replaces the slot's setup colour instead of multiplying with it.
    if (!timeline.color.empty()) slot.color = Sample(timeline.color, time);
  }
}

// Returning null also drops the partly filled data. The parameter hides the `json` alias inside
// this function, hence the full name in the second catch.
std::shared_ptr<SkeletonData> SkeletonData::Load(const json& json, std::string* error) {
  auto data = std::make_shared<SkeletonData>();
  try {
    SkeletonLoader(*data).Load(json);
  } catch (const ContentError& e) {
    if (error) *error = e.what();
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("malformed skeleton data: ") + e.what();
    return nullptr;
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path, std::string* error) {
  return LoadJsonFile(path, error, &SkeletonData::Load);
}

// A linear search giving -1 for an unknown name. The index is also the bone's place in a Skeleton
// built from this data.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const Skin& skin : skins_) {
    if (skin.name == name) return &skin;
  }
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& animation : animations_) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

// `data` must not be null. Bones and slots point into its arrays, which stay alive because data_
// shares ownership. The pose and world transforms are set at once, so the skeleton can be drawn
// before any animation has run.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->Bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->Bones()[i];
  slots_.resize(data_->Slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->Slots()[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

// An unknown name keeps the current skin. A change shows at the next BuildShapes, because slots
// store attachment names and the skin is consulted when drawing.
bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = data_->FindSkin(name);
  if (!skin) return false;
  skin_ = skin;
  return true;
}

// Resets local values only: bone.world keeps the old pose until UpdateWorldTransform runs, and the
// skin stays as it is.
void Skeleton::SetToSetupPose() {
  for (Bone& bone : bones_) {
    const BoneData& d = *bone.data;
    bone.x = d.x;
    bone.y = d.y;
    bone.rotation = d.rotation;
    bone.scaleX = d.scaleX;
    bone.scaleY = d.scaleY;
  }
  for (Slot& slot : slots_) {
    slot.attachment = slot.data->attachment;
    slot.color = slot.data->color;
  }
}

void Skeleton::UpdateWorldTransform() {
  // Parents precede children in the data, so one pass suffices.
  for (Bone& bone : bones_) {
    const Affine2 local = Affine2::TRS({bone.x, bone.y}, bone.rotation * kDegToRad, {bone.scaleX, bone.scaleY});
    // The right-hand transform acts first, so a point goes through the bone's own transform and
    // then its parent's. A root's local transform is its world transform.
    bone.world = bone.data->parent < 0 ? local : bones_[bone.data->parent].world * local;
  }
}

// An empty name means the slot shows nothing. Otherwise the chosen skin is asked first and the
// default skin fills the gaps, so a skin need list only what it changes.
const Attachment* Skeleton::FindAttachment(int slot, const std::string& name) const {
  if (name.empty()) return nullptr;
  if (skin_) {
    if (const Attachment* a = skin_->Find(slot, name)) return a;
  }
  return data_->Skins().front().Find(slot, name);
}

// Appends to `out`, keeping what is already there.
void Skeleton::BuildShapes(const Affine2& toScreen, std::vector<VectorShape>& out) const {
  ShapeBuffer shapes;
  BuildShapes(toScreen, shapes);
  for (VectorShape& shape : shapes.Shapes()) out.push_back(std::move(shape));
}

// Shapes come out in the order the slots are listed in the data. The world transforms must be
// current, as this does not refresh them.
void Skeleton::BuildShapes(const Affine2& toScreen, ShapeBuffer& out) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    const Attachment* a = FindAttachment(static_cast<int>(i), slot.attachment);
    if (!a) continue;
    // The slot's colour and the whole skeleton's colour multiply, so fading the skeleton fades
    // fills and outlines alike.
    const Color tint = Multiply(slot.color, color);
    const Affine2 m = toScreen * bones_[slot.data->bone].world;
    VectorShape& shape = out.Next();
    for (const Vec2 p : a->points) shape.points.push_back(m.Apply(p));
    shape.filled = a->filled;
    shape.fill = Multiply(a->fill, tint);
    shape.gradient = a->gradient;
    shape.fillBottom = Multiply(a->fillBottom, tint);
    shape.outline = Multiply(a->outline, tint);
    // The points are already in screen units, so the width has to be scaled too or outlines would
    // keep their thickness when the figure is zoomed.
    shape.outlineWidth = a->outlineWidth * m.UniformScale();
    // A shape that would leave no mark is taken back out, for example one whose tint has alpha 0.
    // Gradient shapes are kept whatever their alpha.
    if (shape.fill.a <= 0 && !shape.gradient && (shape.outlineWidth <= 0 || shape.outline.a <= 0)) out.DropLast();
  }
}

// The index found in the data fits bones_ directly, since the constructor gives both the same
// length and order.
Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

// With a duration of 1 and a trackTime of 2.5, a looping entry samples at 0.5 and a non-looping
// one stays at 1. A zero duration is caught first, as fmod by zero gives NaN.
float TrackEntry::AnimationTime() const {
  const float duration = animation ? animation->duration : 0;
  if (duration <= 0) return 0;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // A few entries made up front, with room for the longest animation's name, and the lists they move through:
  // the first switches of animation in play allocate nothing either.
  constexpr int kSpare = 4;
  size_t longest = 0;
  // Null data is accepted here and leaves the reserved name length at 0.
  if (data_)
    for (const Animation& animation : data_->Animations()) longest = std::max(longest, animation.name.size());
  // Reserving before the resize lets the list grow to kSpare tracks later without moving the
  // existing ones.
  tracks_.reserve(kSpare);
  tracks_.resize(2);  // the tracks content plays on, each with its (allocating) empty queue made now
  retired_.reserve(kSpare);
  spare_.reserve(kSpare);
  for (int i = 0; i < kSpare; ++i) {
    spare_.push_back(std::make_unique<TrackEntry>());
    spare_.back()->animationName.reserve(longest);
  }
}
AnimationState::~AnimationState() = default;

// Returns null for an unknown name before a spare entry is taken. `data_` must not be null.
std::unique_ptr<TrackEntry> AnimationState::MakeEntry(std::string_view name, bool loop) const {
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) return nullptr;
  // Entries are recycled, so switching animations every frame allocates nothing once a few exist.
  std::unique_ptr<TrackEntry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    entry->trackTime = 0;
    entry->timeScale = 1;
    // A recycled entry still holds the callbacks of its last use, which would otherwise fire for
    // the new animation.
    entry->onEnd = nullptr;
    entry->onComplete = nullptr;
  } else {
    entry = std::make_unique<TrackEntry>();
  }
  entry->animation = animation;
  // Copied from the data, not from `name`, into a string that keeps its capacity when recycled.
  entry->animationName = animation->name;
  entry->loop = loop;
  return entry;
}

// Parks the entry before calling onEnd, so the entry is alive during the callback and until the
// next Update. The reference stays good when retired_ grows, because only the owning pointers
// move.
void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
  if (!entry) return;
  TrackEntry& ref = *entry;
  retired_.push_back(std::move(entry));
  if (ref.onEnd) ref.onEnd(ref);
}

void AnimationState::EmptyTrack(Track& track) {
  // Detach everything first so a callback that touches this track sees it already empty.
  std::unique_ptr<TrackEntry> current = std::move(track.current);
  if (track.queue.empty()) {  // the usual case; a fresh deque allocates, so make one only for a queue
    Retire(std::move(current));
    return;
  }
  std::deque<std::unique_ptr<TrackEntry>> queue;
  queue.swap(track.queue);
  Retire(std::move(current));
  // Queued entries get their onEnd as well, though they never became current.
  for (auto& entry : queue) Retire(std::move(entry));
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  // Made before the track is emptied, so an unknown name returns null and leaves what is playing
  // alone.
  auto entry = MakeEntry(name, loop);
  if (!entry) return nullptr;
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  EmptyTrack(tracks_[track]);
  // An onEnd callback may itself have set this track (or grown tracks_); this call still wins.
  Track& t = tracks_[track];
  EmptyTrack(t);
  t.current = std::move(entry);
  return t.current.get();
}

// On an idle track the animation starts at once. Otherwise it waits its turn: behind a looping
// entry it takes over when the running iteration ends, not after the loop is stopped.
TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  if (static_cast<int>(tracks_.size()) <= track || !tracks_[track].current) return SetAnimation(track, name, loop);
  auto entry = MakeEntry(name, loop);
  if (!entry) return nullptr;
  TrackEntry* raw = entry.get();
  tracks_[track].queue.push_back(std::move(entry));
  return raw;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  EmptyTrack(tracks_[track]);
}

void AnimationState::ClearTracks() {
  for (Track& track : tracks_) EmptyTrack(track);
}

// An entry is recycled by a later Update once it has left its track, so the pointer should be
// fetched again instead of kept.
TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track].current.get();
}

void AnimationState::Update(float dt) {
  // Recycling happens before the tracks move, so entries retired during the previous step have
  // stayed valid until now.
  for (auto& entry : retired_) spare_.push_back(std::move(entry));
  retired_.clear();
  // Goes by index and rereads the size, because a callback may add tracks and so move the list.
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) UpdateTrack(i, dt);
}

// Advances one track and makes at most one handover per step. It takes an index because a
// reference into tracks_ could dangle after a callback.
void AnimationState::UpdateTrack(int index, float dt) {
  TrackEntry* entry = tracks_[index].current.get();
  if (!entry) return;
  const float duration = entry->animation->duration;
  const float before = entry->trackTime;
  entry->trackTime += dt * timeScale * entry->timeScale;
  const float after = entry->trackTime;
  // A step that does not move forward completes nothing, so pausing with a zero timeScale fires no
  // callbacks.
  if (after <= before) return;

  // Iterations that finished during this step, and the time at which the first of them did.
  int completions = 0;
  float firstEnd = 0;
  if (duration <= 0) {
    // An animation without length completes on its first forward step; a looping one completes
    // again on each later step.
    completions = before == 0 ? 1 : (entry->loop ? 1 : 0);
    firstEnd = before;
  } else if (entry->loop) {
    // Counts the iteration ends crossed. With a duration of 1, going from 0.8 to 3.1 gives 3 - 0 =
    // 3 completions, the first of them at time 1.
    const float done = std::floor(after / duration) - std::floor(before / duration);
    // The cap bounds the callbacks when a long step meets a tiny duration, and keeps the value
    // within an int's range.
    completions = static_cast<int>(std::min(done, 1000.0f));
    firstEnd = (std::floor(before / duration) + 1) * duration;
  } else if (before < duration && after >= duration) {
    // The condition holds only for the step that crosses the end, so a non-looping entry completes
    // once.
    completions = 1;
    firstEnd = duration;
  }

  for (int c = 0; c < completions; ++c) {
    // Called once per finished iteration. If the callback replaces the track, the old entry is
    // parked in retired_, so its address still differs from the new one's and the check below can
    // tell.
    if (entry->onComplete) entry->onComplete(*entry);
    // The callback may have replaced or cleared this track.
    if (tracks_[index].current.get() != entry) return;
    if (!tracks_[index].queue.empty()) {
      Track& track = tracks_[index];
      std::unique_ptr<TrackEntry> next = std::move(track.queue.front());
      track.queue.pop_front();
      std::unique_ptr<TrackEntry> old = std::move(track.current);
      track.current = std::move(next);
      // The time left after the old entry's end carries over, so the sequence keeps its pace. A
      // loop of duration 1 going from 0.8 to 1.1 starts the next entry at about 0.1.
      track.current->trackTime = std::max(0.0f, after - firstEnd);
      // Done last, so onEnd sees the new entry in place and `track` is not used after a callback
      // that may move tracks_.
      Retire(std::move(old));
      return;
    }
  }
  // A finished non-looping entry with something queued behind it hands over on the next step.
  if (!entry->loop && completions == 0 && duration > 0 && before >= duration && !tracks_[index].queue.empty()) {
    Track& track = tracks_[index];
    std::unique_ptr<TrackEntry> old = std::move(track.current);
    track.current = std::move(track.queue.front());
    track.queue.pop_front();
    // The old entry had ended before this step began, so the new one gets the step's whole
    // advance: from 1.5 to 1.6 it starts at about 0.1.
    track.current->trackTime = after - before;
    Retire(std::move(old));
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Animations write just their keyed channels, so without this reset a bone moved by the previous
  // animation would stay where it was left.
  skeleton.SetToSetupPose();
  for (const Track& track : tracks_) {
    // Tracks go in ascending order, so a higher track overrides a lower one on the channels both
    // have keys for. UpdateWorldTransform has to follow before drawing.
    if (track.current) track.current->animation->Apply(skeleton, track.current->AnimationTime());
  }
}

}  // namespace sluice
