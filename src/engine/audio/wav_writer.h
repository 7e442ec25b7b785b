// Writes 16-bit PCM to a WAV file as it comes; the header's sizes are fixed up on Close (and by the
// destructor), so the file is valid after any orderly exit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>

namespace sluice {

class WavWriter {
 public:
  // Nothing (and a message in `error`) when the file cannot be created.
  static std::unique_ptr<WavWriter> Open(const std::filesystem::path& path, int sampleRate, int channels,
                                         std::string* error = nullptr);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Appends interleaved samples (whole frames).
  void Write(std::span<const int16_t> samples);
  // Finishes the header; false when the file could not be written completely. Later writes are dropped.
  bool Close();
  uint64_t framesWritten() const { return frames_; }

 private:
  WavWriter(std::ofstream file, int sampleRate, int channels);
  void WriteHeader(uint32_t dataBytes);

  std::ofstream file_;
  int sampleRate_;
  int channels_;
  uint64_t frames_ = 0;
  bool closed_ = false;
};

}  // namespace sluice
