// SessionTest: the base of the end-to-end fixtures, holding one session of the real tarvo (on X
// or on sway). A session that does not come up fails the test with the reason it gave.
// EverySessionTest: the fixture of the tests that every kind of session runs, the kind being the
// test's parameter (alone, or first in a tuple with the test's own parameters).
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

#include "session.h"

namespace tarvo::test {

template <typename S>
class SessionTest : public ::testing::Test {
 protected:
  // Ends the session there is, then starts one from `args` (the session's constructor's). On
  // failure `session` stays empty and the test has failed.
  template <typename... Args>
  void Start(Args&&... args) {
    StartWith([&] { return std::make_unique<S>(std::forward<Args>(args)...); });
  }
  // The same, with the session made by `make`.
  template <typename Make>
  void StartWith(Make&& make) {
    session.reset();
    try {
      session = make();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  std::unique_ptr<S> session;
};

inline const SessionKind& kind_of(const SessionKind& kind) {
  return kind;
}
template <typename... More>
const SessionKind& kind_of(const std::tuple<SessionKind, More...>& param) {
  return std::get<0>(param);
}
inline void PrintTo(const SessionKind& kind, std::ostream* out) {
  *out << kind.name;
}

template <typename Param = SessionKind>
class EverySessionTest : public SessionTest<Session>, public ::testing::WithParamInterface<Param> {
 protected:
  // Each test gets a fresh session of its kind on the default screen.
  void SetUp() override { StartKind({}); }
  void StartKind(const SessionOptions& options) {
    StartWith([&] { return kind_of(this->GetParam()).start(options); });
  }
};

// The kinds as test names show them.
inline std::string kind_name(const ::testing::TestParamInfo<SessionKind>& info) {
  return info.param.name;
}

}  // namespace tarvo::test
