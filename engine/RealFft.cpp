// Placeholder: a direct transform with the packed layout, until the fast transform lands.
#include "RealFft.h"

#include <cmath>

RealFft::RealFft(int n) : length(n) {}
RealFft::~RealFft() = default;

void RealFft::doFft(double* f, const double* x) {
    const int n = length;
    const double pi = 4.0 * std::atan(1.0);
    for (int k = 0; k <= n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i) {
            re += x[i] * std::cos(2.0 * pi * k * i / n);
            im += x[i] * std::sin(2.0 * pi * k * i / n);
        }
        f[k] = re;
        if (k > 0 && k < n / 2) f[n / 2 + k] = im;
    }
}

void RealFft::doIfft(const double* f, double* x) {
    const int n = length;
    const double pi = 4.0 * std::atan(1.0);
    for (int i = 0; i < n; ++i) {
        double sum = f[0] + f[n / 2] * ((i % 2) ? -1.0 : 1.0);
        for (int k = 1; k < n / 2; ++k) {
            const double a = 2.0 * pi * k * i / n;
            sum += 2.0 * (f[k] * std::cos(a) + f[n / 2 + k] * std::sin(a));
        }
        x[i] = sum;
    }
}

void RealFft::rescale(double* x) const {
    const double scale = 1.0 / length;
    for (int i = length - 1; i >= 0; --i) x[i] *= scale;
}
