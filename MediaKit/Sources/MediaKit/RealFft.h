#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

namespace MediaKit {

// FFTW's planner is not thread-safe: every plan in the process is made and destroyed under this one lock.
// Running a plan needs no lock.
std::mutex& fftwPlannerLock();

// A real FFT of one size n (a power of two, at least 2) in single precision, in place on buffers of n + 2
// floats: forward turns n reals into the n / 2 + 1 complex bins (interleaved real and imaginary parts), inverse
// turns bins back into n reals, unscaled (n times the original) and overwriting the bins. Any thread; one
// transform may run on several buffers at once.
class RealFft {
public:
    struct Free {
        void operator()(float* p) const;
    };
    using Buffer = std::unique_ptr<float[], Free>;

    // None when n is no power of two of at least 2, or FFTW cannot plan it.
    static std::unique_ptr<RealFft> make(std::size_t n);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::size_t size() const { return n_; }
    // n + 2 zeroed floats, aligned as the plans want; none when memory runs out.
    Buffer buffer() const;
    void forward(float* buffer) const;
    void inverse(float* buffer) const;

private:
    RealFft(std::size_t n, void* forward, void* inverse) : n_(n), forward_(forward), inverse_(inverse) {}
    std::size_t n_;
    void* forward_;
    void* inverse_;
};

} // namespace MediaKit
