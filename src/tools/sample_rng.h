#pragma once

#include <QtGlobal>

#include <vector>

namespace lumo {

// A small pseudo-random source whose sequence depends on the seed only (xoshiro256**), so the
// same seed gives the same sample data on every machine and library version.
class SampleRng {
public:
    explicit SampleRng(quint64 seed);

    quint64 next();
    // An independent sequence for one part of the data, so that changing one part leaves the
    // others as they were.
    SampleRng fork(quint64 stream) const;

    int range(int lo, int hi); // lo..hi inclusive
    double unit();             // [0, 1)
    double real(double lo, double hi);
    bool chance(double p);
    template <class T> const T &pick(const std::vector<T> &values) {
        return values[size_t(range(0, int(values.size()) - 1))];
    }

private:
    SampleRng() = default;
    quint64 m_state[4] = {};
    quint64 m_seed = 0;
};

} // namespace lumo
