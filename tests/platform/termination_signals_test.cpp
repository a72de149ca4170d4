#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace kv {
namespace {

void (*CurrentHandler(int signal))(int) {
  struct sigaction action = {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

// A run mode catches the signals around the show, which catches them again:
// a signal that came while only the outer catch stood still ends the show,
// and the handlers from before both come back in the end.
TEST(TerminationSignals, NestedCatchKeepsAnEarlierSignalAndRestoresTheHandlers) {
  const auto before = CurrentHandler(SIGTERM);
  {
    const TerminationSignals outer;
    EXPECT_FALSE(TerminationSignals::Raised());
    std::raise(SIGTERM);
    EXPECT_TRUE(TerminationSignals::Raised());
    {
      const TerminationSignals inner;
      EXPECT_TRUE(TerminationSignals::Raised());
    }
    EXPECT_NE(CurrentHandler(SIGTERM), before);  // still caught
  }
  EXPECT_EQ(CurrentHandler(SIGTERM), before);
  const TerminationSignals fresh;
  EXPECT_FALSE(TerminationSignals::Raised());
}

}  // namespace
}  // namespace kv
