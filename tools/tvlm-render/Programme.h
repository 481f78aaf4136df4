// A few seconds of something music-like for tvlm-render: a chord with a slow swell, a kick-like
// low pulse, a bit of noise, the two channels a little apart, and a short passage driven into
// full scale.
#pragma once

class Programme {
public:
    explicit Programme(double sampleRate);

    // The next frames of both channels, within -1 to +1.
    void render(float* left, float* right, int frames);

private:
    double sampleRate;
    long n = 0;
    unsigned seed = 12345u;
};
