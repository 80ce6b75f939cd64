/*
 * Builds a complete WAV file in memory, header first and then one sine sample after another, and
 * writes it in a single call. Put16 and Put32 append numbers low byte first, as the format
 * demands.
 */
#include "tests/support/ToneWave.h"

#include "tests/support/ScratchFolder.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr uint32_t SAMPLE_RATE = 22050;
constexpr double TONE_HZ = 440.0;
constexpr double AMPLITUDE = 8000.0;

void Put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value & 0xffff));
    Put16(out, static_cast<uint16_t>(value >> 16));
}
}

bool WriteToneWave(const std::wstring& path, unsigned milliseconds)
{
    // The product is taken in 64 bits, as 32 would overflow beyond about 194 seconds. For 100 ms
    // this gives 2205 samples and 4410 data bytes.
    const uint32_t samples = static_cast<uint32_t>(static_cast<uint64_t>(SAMPLE_RATE) * milliseconds / 1000);
    const uint32_t dataBytes = samples * 2;
    std::string wave = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put32(wave, 36 + dataBytes);
    wave += "WAVEfmt ";
    Put32(wave, 16);
    Put16(wave, 1);  // PCM
    Put16(wave, 1);  // mono
    Put32(wave, SAMPLE_RATE);
    Put32(wave, SAMPLE_RATE * 2);
    Put16(wave, 2);
    Put16(wave, 16);
    wave += "data";
    Put32(wave, dataBytes);
    const double step = 2.0 * 3.14159265358979323846 * TONE_HZ / SAMPLE_RATE;
    for (uint32_t i = 0; i < samples; ++i)
        Put16(wave, static_cast<uint16_t>(static_cast<int16_t>(AMPLITUDE * std::sin(step * i))));
    return WriteFileBytes(path, wave);
}
