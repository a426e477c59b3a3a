/*
 * Implements the seeded generator. The seed fills four state words through successive SplitMix64
 * steps, next() advances them with the xoshiro256** update, and range, unit, real and chance all
 * draw from next().
 */
#include "tools/sample_rng.h"

namespace lumo {

namespace {

quint64 splitMix(quint64 &x) {
    quint64 z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint64 rotl(quint64 x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

SampleRng::SampleRng(quint64 seed)
    : m_seed(seed) {
    quint64 x = seed;
    for (quint64 &s : m_state)
        s = splitMix(x);
}

// Mixes the stream number into the stored seed, so fork never advances this generator, and the
// same seed and stream always give the same sequence.
SampleRng SampleRng::fork(quint64 stream) const {
    return SampleRng(m_seed ^ (stream * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull));
}

quint64 SampleRng::next() {
    const quint64 result = rotl(m_state[1] * 5, 7) * 9;
    const quint64 t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int SampleRng::range(int lo, int hi) {
    if (hi <= lo)
        return lo;
    const quint64 span = quint64(hi - lo) + 1;
    // The top 32 bits scaled onto the span: no modulo bias worth speaking of at these sizes.
    return lo + int(((next() >> 32) * span) >> 32);
}

double SampleRng::unit() {
    // Keeps the top 53 bits and scales them so that the result stays below 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double SampleRng::real(double lo, double hi) {
    return lo + (hi - lo) * unit();
}

bool SampleRng::chance(double p) {
    return unit() < p;
}

} // namespace lumo
