// The PC speaker on a host sound device: a square wave at the speaker's
// pitch, made in the device's callback. The window and the terminal's sound
// both play it.
#pragma once

#include <atomic>
#include <cstdint>

namespace front {

// Square wave, signed 16-bit mono: `hz` 0 is silence. `phase` carries on
// between calls (a 32-bit accumulator: one cycle is 2^32), so tones keep
// their exact frequency across buffers.
void SquareWave(int16_t* out, int samples, uint32_t hz, uint32_t rate, uint32_t& phase,
                int16_t amplitude);

// The pitch set by the program's thread, the samples made on the sound
// device's.
class SquareSpeaker {
  public:
    static constexpr int kRate = 48000;  // asked of the device
    static constexpr int16_t kAmplitude = 6000;

    void SetPitch(uint32_t hz) { hz_.store(hz); }
    // The rate the device gave, before it starts.
    void SetRate(uint32_t rate) { rate_ = rate; }
    // The device's callback: `bytes` of signed 16-bit samples.
    static void Fill(void* self, uint8_t* stream, int bytes);

  private:
    std::atomic<uint32_t> hz_{0};
    uint32_t rate_ = kRate;
    uint32_t phase_ = 0;  // the device's thread only
};

}  // namespace front
