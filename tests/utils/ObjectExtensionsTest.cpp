/*
 * Checks that the logging helper writes its message at Info level and records the name of an
 * optional scene object as the context.
 */
#include "utils/ObjectExtensions.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace {

using Mirel::Utils::ObjectExtensions;
using platform::LogLevel;

TEST(ObjectExtensions, LogsAtInformationLevelWithAnOptionalContext) {
    platform::Scene scene;
    platform::SceneObject* target = scene.CreateObject("Gate");
    const int anything = 3;
    // Started after the set-up, so the count covers the three calls below.
    platform::LogCapture log;

    ObjectExtensions::Log(anything, "plain");
    ObjectExtensions::Log(std::string("any object"), "linked", target);
    ObjectExtensions::Log(anything, "no target", nullptr);

    // An ASSERT, since the indexing below needs all three entries.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Info);
    EXPECT_EQ(log.entries[0].message, "plain");
    EXPECT_EQ(log.entries[0].context, "");
    EXPECT_EQ(log.entries[1].level, LogLevel::Info);
    EXPECT_EQ(log.entries[1].message, "linked");
    EXPECT_EQ(log.entries[1].context, "Gate");
    EXPECT_EQ(log.entries[2].context, "");
}
}  // namespace
