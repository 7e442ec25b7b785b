/*
 * Streams samples into a WAV file whose sizes are known only at the end. Open writes a header with
 * size 0, Write appends and counts frames, and Close goes back to the start and writes the header
 * again with the real sizes. Once closed_ is set, Write does nothing and Close only reports the
 * stream's state.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

namespace sluice {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV data is little-endian; this writer copies memory");

void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels,
                                           std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (error) *error = "cannot create " + path.string();
    return nullptr;
  }
  std::unique_ptr<WavWriter> writer(new WavWriter(std::move(file), sampleRate, channels));
  writer->WriteHeader(0);
  return writer;
}

WavWriter::WavWriter(std::ofstream file, int sampleRate, int channels)
    : file_(std::move(file)), sampleRate_(sampleRate), channels_(channels) {}

WavWriter::~WavWriter() { Close(); }

void WavWriter::WriteHeader(uint32_t dataBytes) {
  const uint16_t blockAlign = static_cast<uint16_t>(channels_ * 2);
  file_.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 44 of header less 8 is 36, so 4000
  // data bytes give 4036.
  Put32(file_, 36 + dataBytes);
  file_.write("WAVEfmt ", 8);
  Put32(file_, 16);
  Put16(file_, 1);  // PCM
  Put16(file_, static_cast<uint16_t>(channels_));
  Put32(file_, static_cast<uint32_t>(sampleRate_));
  Put32(file_, static_cast<uint32_t>(sampleRate_) * blockAlign);
  Put16(file_, blockAlign);
  Put16(file_, 16);
  file_.write("data", 4);
  Put32(file_, dataBytes);
}

void WavWriter::Write(std::span<const int16_t> samples) {
  if (closed_) return;
  // A RIFF file holds at most 4 GiB; stop at the limit rather than write a header that lies.
  const uint64_t maxFrames = (std::numeric_limits<uint32_t>::max() - 36u) / (2u * channels_);
  // Whole frames only: 5 samples in stereo count as 2 frames and the fifth is dropped. frames_
  // never passes maxFrames, so the subtraction cannot wrap.
  const uint64_t frames = std::min<uint64_t>(samples.size() / channels_, maxFrames - frames_);
  file_.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * channels_ * 2));
  frames_ += frames;
}

bool WavWriter::Close() {
  if (closed_) return static_cast<bool>(file_);
  closed_ = true;
  // Fits 32 bits because Write stops at the limit.
  const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
  file_.seekp(0);
  WriteHeader(dataBytes);
  file_.close();
  // An earlier failed write leaves the stream failed, so this reports it too.
  return !file_.fail();
}

}  // namespace sluice
