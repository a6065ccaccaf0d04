#pragma once
// Measures of a synthesised sound for the tests: its peak and loudness, and how well a loop closes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace fw::test {

struct Shape {
    float peak = 0, rms = 0;
};
inline Shape Measure(const std::vector<float>& s) {
    Shape m;
    double sum = 0;
    for (float x : s) {
        m.peak = std::max(m.peak, std::abs(x));
        sum += double(x) * x;
    }
    m.rms = static_cast<float>(std::sqrt(sum / s.size()));
    return m;
}

// How unexpected the loop's first samples are when it comes round from its end: a linear predictor
// fitted to the whole clip forecasts each sample from the ones before (wrapping round), and the
// worst miss just after the wrap is measured against the clip's own 99.9th-percentile miss. A
// seamless loop scores well below 1; a seam (a jump, a broken cycle) scores several times that.
inline double SeamScore(const std::vector<float>& s) {
    constexpr int kOrder = 24;
    const std::size_t n = s.size();
    // The clip with its last kOrder samples in front, so every sample has its history in line.
    std::vector<double> x(n + kOrder);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = s[(i + n - kOrder) % n];
    const double* at = x.data() + kOrder;  // at[i] = s[i], at[-k] wraps round
    std::vector<double> r(kOrder + 1, 0.0);
    for (int k = 0; k <= kOrder; ++k)
        for (std::size_t i = 0; i < n; ++i) r[k] += at[i] * at[static_cast<long>(i) - k];
    // Levinson-Durbin: predictor a[1..p] with s[i] + sum a[k] s[i-k] as small as can be.
    std::vector<double> a(kOrder + 1, 0.0), prev;
    a[0] = 1;
    double error = r[0] * (1 + 1e-9);
    for (int i = 1; i <= kOrder; ++i) {
        double acc = r[i];
        for (int j = 1; j < i; ++j) acc += a[j] * r[i - j];
        const double k = -acc / error;
        prev = a;
        for (int j = 1; j < i; ++j) a[j] = prev[j] + k * prev[i - j];
        a[i] = k;
        error *= 1 - k * k;
    }
    std::vector<double> miss(n);
    for (std::size_t i = 0; i < n; ++i) {
        double v = at[i];
        for (int k = 1; k <= kOrder; ++k) v += a[k] * at[static_cast<long>(i) - k];
        miss[i] = std::abs(v);
    }
    const double atSeam = *std::max_element(miss.begin(), miss.begin() + 8);
    auto q = miss.begin() + static_cast<long>(n * 999 / 1000);
    std::nth_element(miss.begin(), q, miss.end());
    return *q > 0 ? atSeam / *q : (atSeam > 0 ? 1e9 : 0.0);
}

}  // namespace fw::test
