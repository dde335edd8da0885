/*
 * Wraps a pair of FFTW plans, one per direction, that work in place on buffers made by buffer().
 * Planning and destroying take the shared lock, while the transforms run without it.
 */
#include <MediaKit/RealFft.h>

#include <fftw3.h>

#include <cstring>

namespace MediaKit {

std::mutex& fftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

void RealFft::Free::operator()(float* p) const { fftwf_free(p); }

std::unique_ptr<RealFft> RealFft::make(std::size_t n)
{
    // A power of two shares no bit with its predecessor: 8 & 7 is 0, 6 & 5 is 4. The upper bound
    // keeps n within the int FFTW takes.
    if (n < 2 || (n & (n - 1)) != 0 || n > std::size_t(1) << 30) return nullptr;
    // Plans are made on a buffer of their own and only ever run on others through the new-array calls, which
    // need the same alignment: every buffer comes from fftwf_alloc_real.
    Buffer planned(fftwf_alloc_real(n + 2));
    if (!planned) return nullptr;
    // Reals and bins share the memory: for n = 8, ten floats hold the 5 complex bins.
    auto* bins = reinterpret_cast<fftwf_complex*>(planned.get());
    const int size = int(n);
    std::lock_guard lock(fftwPlannerLock());
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(size, planned.get(), bins, FFTW_ESTIMATE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(size, bins, planned.get(), FFTW_ESTIMATE);
    if (!forward || !inverse) {
        if (forward) fftwf_destroy_plan(forward);
        if (inverse) fftwf_destroy_plan(inverse);
        return nullptr;
    }
    return std::unique_ptr<RealFft>(new RealFft(n, forward, inverse));
}

RealFft::~RealFft()
{
    std::lock_guard lock(fftwPlannerLock());
    fftwf_destroy_plan(static_cast<fftwf_plan>(forward_));
    fftwf_destroy_plan(static_cast<fftwf_plan>(inverse_));
}

RealFft::Buffer RealFft::buffer() const
{
    Buffer made(fftwf_alloc_real(n_ + 2));
    if (made) std::memset(made.get(), 0, (n_ + 2) * sizeof(float));
    return made;
}

void RealFft::forward(float* buffer) const
{
    fftwf_execute_dft_r2c(static_cast<fftwf_plan>(forward_), buffer, reinterpret_cast<fftwf_complex*>(buffer));
}

void RealFft::inverse(float* buffer) const
{
    // The plan was made in place, so input and output must stay the same buffer here too.
    fftwf_execute_dft_c2r(static_cast<fftwf_plan>(inverse_), reinterpret_cast<fftwf_complex*>(buffer), buffer);
}

} // namespace MediaKit
