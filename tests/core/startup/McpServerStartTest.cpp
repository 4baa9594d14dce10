/*
 * Checks that serverOrNone turns a start without a server into a null pointer instead of passing
 * the failure on, for a cancelled future and for futures that hold an exception.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <stdexcept>

#include "TestHelpers.h"
#include "core/startup/McpServerStart.h"
#include "core/utils/Futures.h"
#include "features/mcp/tools/PathwiseMcpServer.h"

using namespace vellora;

namespace {

using Server = std::shared_ptr<PathwiseMcpServer>;

TEST(McpServerStartTest, AStartThatFailsOrIsCutShortGivesNoServer) {
  QFuture<Server> cutShort;
  {
    // As when the program quits before the endpoint's answer reached start-up: the promise goes unfinished.
    QPromise<Server> promise;
    // A promise destroyed after start() but before finish() cancels its future.
    promise.start();
    cutShort = promise.future();
  }
  ASSERT_TRUE(cutShort.isCanceled());
  EXPECT_EQ(test::await(serverOrNone(cutShort)), nullptr);
  EXPECT_EQ(test::await(serverOrNone(failedFuture<Server>(std::make_exception_ptr(std::runtime_error("taken"))))),
            nullptr);
  // An int is not a std::exception, so a handler for that type alone would miss it.
  EXPECT_EQ(test::await(serverOrNone(failedFuture<Server>(std::make_exception_ptr(42)))), nullptr);
}

}  // namespace
