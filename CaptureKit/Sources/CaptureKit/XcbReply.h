#pragma once

#include <cstdlib>

namespace CaptureKit {

// Owns a reply that XCB allocated with malloc.
template <class T>
struct XcbReply {
    T* value = nullptr;
    explicit XcbReply(T* v) : value(v) {}
    ~XcbReply() { std::free(value); }
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

} // namespace CaptureKit
