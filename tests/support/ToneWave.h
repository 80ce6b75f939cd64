#pragma once
// Short PCM WAV files made by the tests: a sine tone that the sound player can render.
#include <string>

// 16-bit mono PCM at 22050 Hz holding a 440 Hz tone of the given length; false when the
// file cannot be written.
bool WriteToneWave(const std::wstring& path, unsigned milliseconds);
