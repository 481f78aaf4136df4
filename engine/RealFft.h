// Real-input FFT of a fixed power-of-two length with a packed spectrum: slot 0 Re X[0], slots
// 1..N/2-1 Re X[k], slot N/2 Re X[N/2], slots N/2+k the negated Im X[k]. The inverse omits the
// 1/N factor; rescale applies it. One thread at a time: the scratch buffer is shared.
#pragma once

class RealFft {
public:
    explicit RealFft(int length);
    ~RealFft();

    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    // f receives the packed spectrum of x; x is not modified; f and x are different arrays.
    void doFft(double* f, const double* x);
    // x receives the unscaled inverse of the packed spectrum f; f is not modified.
    void doIfft(const double* f, double* x);
    // Multiplies every value by 1/N.
    void rescale(double* x) const;

    int getLength() const { return length; }

private:
    int length;
};
