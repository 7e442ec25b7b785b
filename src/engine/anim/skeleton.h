// Skeletal animation of vector art: shared SkeletonData loaded from content, a posable Skeleton instance,
// and an AnimationState that plays named animations on numbered tracks.
//
// Content format (one JSON object; local space is y up, angles in degrees counter-clockwise):
//   "bones": [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}]   parents come first
//   "slots": [{"name", "bone", "attachment", "color"}]            list order is draw order, back to front
//   "skins": {"default": {SLOT: {NAME: ATTACHMENT}}, "s1": {...}}  a named skin falls back to "default"
//   ATTACHMENT: {"type": "polygon", "points": [[x, y], ...]} | {"type": "circle", "x", "y", "radius"}
//             | {"type": "ellipse", "x", "y", "rx", "ry", "rotation"} | {"type": "line", "points", "width"}
//     with "fill" (colour), "gradient": [top, bottom], "outline" (colour), "outlineWidth" (world units);
//     a line draws with "color" and "width".
//   "animations": {NAME: {"duration", "bones": {BONE: {"rotate": [{"time", "angle", "curve"}],
//                  "translate": [{"time", "x", "y", "curve"}], "scale": [{"time", "x", "y", "curve"}]}},
//                  "slots": {SLOT: {"attachment": [{"time", "name"}], "color": [{"time", "color", "curve"}]}}}}
//     "curve" shapes the way to the next key: "linear" (default), "stepped" or an ease name ("InOutSine").
//     Rotation and translation add to the setup pose, scale multiplies it; a null attachment name hides.
// Colours are [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)".
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/ease.h"
#include "engine/anim/vector_shape.h"
#include "engine/base/math.h"

namespace sluice {

class DrawList;
class Skeleton;

struct BoneData {
  std::string name;
  int parent = -1;  // index into SkeletonData::Bones(), always lower than this bone's own index
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty shows nothing
  Color color;             // tints every attachment of the slot
};

// Vector art in its bone's space. Circles and ellipses are stored as polygons.
struct Attachment {
  std::vector<Vec2> points;
  bool filled = true;  // false: an open line
  Color fill;
  bool gradient = false;
  Color fillBottom;
  Color outline;
  float outlineWidth = 0;  // world units
};

struct Skin {
  std::string name;
  std::map<std::pair<int, std::string>, Attachment> attachments;  // (slot index, name)
  const Attachment* Find(int slot, const std::string& name) const;
};

struct Curve {
  enum class Type { Linear, Stepped, Eased };
  Type type = Type::Linear;
  Ease ease = Ease::Linear;
};

struct BoneKey {
  float time = 0;
  Vec2 value;  // rotate: x is the angle
  Curve curve;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<BoneKey> rotate, translate, scale;
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // empty hides the slot
};

struct ColorKey {
  float time = 0;
  Color color;
  Curve curve;
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;

  // Poses the keyed bones and slots at `time` (seconds, clamped to the keys), on top of the setup pose.
  void Apply(Skeleton& skeleton, float time) const;
};

class SkeletonData {
 public:
  // Null on bad data, with a message naming the faulty field in *error.
  static std::shared_ptr<SkeletonData> Load(const nlohmann::json& json, std::string* error);
  // Reads and parses the file first; unreadable or malformed JSON is reported the same way.
  static std::shared_ptr<SkeletonData> LoadFile(const std::string& path, std::string* error);

  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }
  const std::vector<Skin>& Skins() const { return skins_; }  // "default" first
  const std::vector<Animation>& Animations() const { return animations_; }

  int FindBone(std::string_view name) const;  // -1 when absent
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Skin> skins_;
  std::vector<Animation> animations_;

  friend class SkeletonLoader;
};

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
  Affine2 world;  // bone space to skeleton space, from UpdateWorldTransform
};

struct Slot {
  const SlotData* data = nullptr;
  std::string attachment;
  Color color;
};

// One posable instance of shared data. Per frame: AnimationState::Apply, UpdateWorldTransform, Draw.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  // False (and the skin unchanged) when the data has no skin of that name.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const { return skin_ ? skin_->name : defaultSkinName_; }

  void SetToSetupPose();
  void UpdateWorldTransform();

  // The attachment a slot would show under the current skin, falling back to the default skin.
  const Attachment* FindAttachment(int slot, const std::string& name) const;

  // Appends the visible attachments in draw order; `toScreen` maps skeleton space (y up) to pixels.
  void BuildShapes(const Affine2& toScreen, std::vector<VectorShape>& out) const;
  void BuildShapes(const Affine2& toScreen, ShapeBuffer& out) const;
  void Draw(const Affine2& toScreen, DrawList& out) const { DrawBuiltShapes(*this, toScreen, out); }

  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  std::vector<Bone>& Bones() { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const SkeletonData& Data() const { return *data_; }

  Color color;  // tints the whole skeleton

 private:
  std::shared_ptr<const SkeletonData> data_;
  const Skin* skin_ = nullptr;
  std::string defaultSkinName_ = "default";
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

// An animation playing on a track. Entries belong to the AnimationState: a pointer stays valid until the
// first AnimationState::Update after the entry's onEnd fired, or until the state is destroyed (which fires
// no callbacks).
struct TrackEntry {
  const Animation* animation = nullptr;
  std::string animationName;
  bool loop = false;
  float trackTime = 0;  // seconds played, scaled by timeScale
  float timeScale = 1;
  // Fires once when the entry leaves its track: replaced by SetAnimation, followed by a queued entry, or
  // cleared. A looping entry left alone never ends.
  std::function<void(TrackEntry&)> onEnd;
  // Fires each time an iteration finishes (once for a non-looping entry, which then holds its last pose).
  std::function<void(TrackEntry&)> onComplete;

  // Position inside the animation: wraps when looping, holds at the end otherwise.
  float AnimationTime() const;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 16;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces the track's current and queued entries. Null for an unknown name or track.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues after the last entry of the track: it starts when the one before finishes an iteration.
  // On an empty track it starts at once.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track);

  void Update(float dt);
  // Poses the skeleton: setup pose, then each track in order (higher tracks override what they key).
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };

  std::unique_ptr<TrackEntry> MakeEntry(std::string_view name, bool loop) const;
  void Retire(std::unique_ptr<TrackEntry> entry);
  void EmptyTrack(Track& track);
  void UpdateTrack(int index, float dt);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  mutable std::vector<std::unique_ptr<TrackEntry>> spare_;  // retired entries kept for re-use
};

}  // namespace sluice
