// The recorder's file is a valid 16-bit PCM WAV whose sizes match what was written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/audio/wav_writer.h"

namespace sluice {
namespace {

std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Copies the bytes because an offset into a char buffer need not be aligned for a wider type. The
// value is read in the host's byte order.
uint32_t U32(const std::vector<char>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t U16(const std::vector<char>& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

TEST(WavWriterTest, HeaderDescribesTheSamplesWhetherClosedOrDestroyed) {
  // The process id keeps test runs that happen side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("sluice-wav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<int16_t> samples = {1, -1, 1000, -1000, 32767, -32768};
  for (bool explicitClose : {true, false}) {
    const auto file = dir / (explicitClose ? "closed.wav" : "destroyed.wav");
    {
      // The writer lives only in this inner block, so it is destroyed before the file is read. In
      // the second round nothing else finishes the header.
      auto wav = WavWriter::Open(file, 48000, 2);
      ASSERT_TRUE(wav);
      wav->Write(samples);
      wav->Write(std::span(samples).first(2));
      // Six samples are 3 stereo frames and the two after them 1 more. Those 4 frames take 4 bytes
      // each, the 16 bytes of data expected below.
      EXPECT_EQ(wav->framesWritten(), 4u);
      if (explicitClose) {
        EXPECT_TRUE(wav->Close());
      }
    }
    const std::vector<char> b = ReadAll(file);
    ASSERT_EQ(b.size(), 44u + 16u) << file;
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 of header, plus the data.
    EXPECT_EQ(U32(b, 4), 36u + 16u);
    EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), 48000u);
    // Bytes per second: 48000 frames of 2 channels with 2 bytes each.
    EXPECT_EQ(U32(b, 28), 48000u * 4);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.data() + 36, 4), "data");
    EXPECT_EQ(U32(b, 40), 16u);
    // The fifth sample lies 4 * 2 = 8 bytes into the data, and full scale must arrive unclipped.
    EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 8)), 32767);
  }
  // A missing parent folder makes Open fail; it is not created.
  EXPECT_FALSE(WavWriter::Open(dir / "no-such-dir" / "x.wav", 48000, 2));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sluice
