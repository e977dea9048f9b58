#pragma once
// A copy of a short list that a loop's turn walks while the list may change
// under it (an entry removing itself or another). Up to N entries it lives on
// the stack, so a turn that runs every few milliseconds allocates nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace plat {

template <class T, size_t N>
class TurnCopy {
 public:
  explicit TurnCopy(const std::vector<T>& from) : n_(from.size()) {
    if (n_ <= N) std::copy(from.begin(), from.end(), few_.begin());
    else many_ = from;
  }
  size_t size() const { return n_; }
  const T& operator[](size_t i) const { return n_ <= N ? few_[i] : many_[i]; }

 private:
  size_t n_;
  std::array<T, N> few_{};
  std::vector<T> many_;
};

}  // namespace plat
