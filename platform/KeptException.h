#pragma once
// Nothing may be thrown through the system's own frames, as out of an enumeration's
// callback: the callback keeps what its work threw and stops the enumeration, and the
// caller throws it again once the system has returned.
#include <exception>
#include <utility>

namespace k208 {

class KeptException {
 public:
  // What work returns; stop when it throws, the exception kept.
  template <class Work, class Result>
  Result Run(Work&& work, Result stop) noexcept {
    try {
      return std::forward<Work>(work)();
    } catch (...) {
      kept_ = std::current_exception();
      return stop;
    }
  }
  // Throws what Run kept, if anything.
  void Rethrow() const {
    if (kept_) std::rethrow_exception(kept_);
  }

 private:
  std::exception_ptr kept_;
};

}  // namespace k208
