#include "platform/front/common/square_wave.h"

#include <algorithm>

namespace front {

void SquareWave(int16_t* out, int samples, uint32_t hz, uint32_t rate, uint32_t& phase,
                int16_t amplitude) {
    if (hz == 0 || rate == 0) {
        std::fill(out, out + samples, int16_t(0));
        return;
    }
    // Step per sample: hz cycles of 2^32 a second.
    uint32_t step = uint32_t((uint64_t(hz) << 32) / rate);
    for (int i = 0; i < samples; ++i) {
        out[i] = (phase & 0x80000000u) ? int16_t(-amplitude) : amplitude;
        phase += step;
    }
}

void SquareSpeaker::Fill(void* self, uint8_t* stream, int bytes) {
    auto* s = static_cast<SquareSpeaker*>(self);
    SquareWave(reinterpret_cast<int16_t*>(stream), bytes / 2, s->hz_.load(), s->rate_, s->phase_,
               kAmplitude);
}

}  // namespace front
