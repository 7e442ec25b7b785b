/*
 * Folds a draw command's kind and the list content it points at into 64 bits; the offsets and
 * indices themselves are left out, so the same content elsewhere in the list hashes alike.
 */
#include "engine/render/draw_command_hash.h"

#include <algorithm>
#include <cstring>

namespace sluice {
namespace {

// A fast 64-bit mix over whole words; it needs to tell frames apart, not to resist attack.
struct Hasher {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  void Word(uint64_t w) {
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    // Holds the last 0 to 7 bytes, with their count in the free top byte: without it "a" and "a"
    // plus a zero byte would hash alike.
    Word(tail ^ static_cast<uint64_t>(size) << 56);  // size_t is 32 bits on wasm32
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

}  // namespace

uint64_t HashDrawCommand(const DrawList& list, const DrawCommand& c) {
  Hasher hash;
  hash.Value(c.kind);
  switch (c.kind) {
    case DrawCommand::Kind::Triangles: {
      const int first = std::clamp(c.firstVertex, 0, static_cast<int>(list.Vertices().size()));
      // Limits the count to what lies past first: with 100 vertices, first 90 and count 20 hash
      // 10.
      const int count = std::clamp(c.vertexCount, 0, static_cast<int>(list.Vertices().size()) - first);
      hash.Bytes(list.Vertices().data() + first, sizeof(DrawVertex) * count);
      break;
    }
    case DrawCommand::Kind::Text: {
      // An index out of range leaves the hash of the kind alone.
      if (c.index < 0 || c.index >= static_cast<int>(list.Texts().size())) break;
      const DrawText& t = list.Texts()[c.index];
      hash.Bytes(t.text.data(), t.text.size());
      hash.Value(t.position), hash.Value(t.size), hash.Value(t.color), hash.Value(t.align);
      hash.Value(t.bold), hash.Value(t.maxWidth), hash.Value(t.outlineWidth), hash.Value(t.outlineColor);
      break;
    }
    case DrawCommand::Kind::Image: {
      if (c.index < 0 || c.index >= static_cast<int>(list.Images().size())) break;
      const DrawImage& image = list.Images()[c.index];
      hash.Value(image.width), hash.Value(image.height), hash.Value(image.destination), hash.Value(image.smooth);
      // Takes the pixels rather than their address, so an edit in place shows in the hash.
      if (image.pixels) hash.Bytes(image.pixels->data(), image.pixels->size() * sizeof(uint32_t));
      break;
    }
  }
  return hash.h;
}

}  // namespace sluice
