#pragma once

// Deterministic pseudo-random numbers: the same seed and stream give the same sequence on every
// machine (splitmix64; no floating point in the state).

#include <algorithm>
#include <cstdint>

namespace demogen {

inline std::uint64_t mix64(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Rng {
public:
    Rng(std::uint64_t seed, std::uint64_t stream) : m_state(mix64(seed ^ mix64(stream + 0x632BE59BD9B4E019ull))) {}

    std::uint64_t next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        return mix64(m_state);
    }

    // Uniform in [0, n); 0 when n < 2.
    std::int64_t below(std::int64_t n)
    {
        return n < 2 ? 0 : static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(n));
    }

    std::int64_t between(std::int64_t lo, std::int64_t hi) { return lo + below(hi - lo + 1); }

    bool percent(int p) { return below(100) < p; }

    // In [0, n), small values more often: a few customers and suppliers carry most of the work.
    std::int64_t skewed(std::int64_t n)
    {
        const std::uint64_t a = next() % 1000000;
        const std::uint64_t b = next() % 1000000;
        const std::uint64_t u = std::min(a, b);   // density falls linearly towards n
        return std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(u * static_cast<std::uint64_t>(n) / 1000000));
    }

    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<std::int64_t>(N))];
    }

private:
    std::uint64_t m_state;
};

} // namespace demogen
