// The small helpers every measuring program here uses: a failed step as an
// exception that names it, milliseconds since a moment, a median.
#pragma once

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace perf {

inline void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

inline double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The middle value (the upper of the two middle ones); 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace perf
