// SessionTest: the base of the end-to-end fixtures, holding one session of the real tarvo (on X
// or on sway). A session that does not come up fails the test with the reason it gave.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <utility>

namespace tarvo::test {

template <typename Session>
class SessionTest : public ::testing::Test {
 protected:
  // Ends the session there is, then starts one from `args` (the session's constructor's). On
  // failure `session` stays empty and the test has failed.
  template <typename... Args>
  void Start(Args&&... args) {
    session.reset();
    try {
      session = std::make_unique<Session>(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  std::unique_ptr<Session> session;
};

}  // namespace tarvo::test
