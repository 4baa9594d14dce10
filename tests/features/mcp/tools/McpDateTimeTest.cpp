#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "features/mcp/tools/McpDateTime.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

// Tests run in Europe/Berlin: UTC+1 in winter, UTC+2 from the last Sunday of March.
struct ParseCase {
  const char* text;
  const char* local;  // the parsed instant as local text; null when the text must be refused
};

TEST(McpDateTimeTest, ReadsIsoDatesAndDateTimes) {
  const std::vector<ParseCase> cases = {
      {"2025-03-01", "2025-03-01T00:00:00.000"},
      {"2025-03-01T09:00", "2025-03-01T09:00:00.000"},
      {"2025-03-01 09:00:30", "2025-03-01T09:00:30.000"},
      {"2025-03-01T09:00:30.25", "2025-03-01T09:00:30.250"},
      {"2025-03-01T09:00:30.123456", "2025-03-01T09:00:30.123"},
      {"2025-03-01T08:00:00Z", "2025-03-01T09:00:00.000"},
      {"2025-07-01T08:00:00Z", "2025-07-01T10:00:00.000"},
      {"2025-03-01T09:00:00+05:30", "2025-03-01T04:30:00.000"},
      {"2025-03-01T09:00-01:00", "2025-03-01T11:00:00.000"},
      {"2024-02-29", "2024-02-29T00:00:00.000"},
      {"2025-03-30T02:30", "2025-03-30T03:30:00.000"},  // inside the spring-forward gap
      {"2025-02-29", nullptr},
      {"2025-13-01", nullptr},
      {"2025-03-01T24:00", nullptr},
      {"2025-03-01T09:60", nullptr},
      {"2025-03-01T09", nullptr},
      {"2025-03-01T09:00:", nullptr},
      {"2025-03-01T09:00:00.", nullptr},
      {"2025-03-01T09:00:00+0100", nullptr},
      {"2025-03-01T09:00:00Zjunk", nullptr},
      {"2025-3-1", nullptr},
      {"09:30", nullptr},  // a clock time alone has no day
      {"", nullptr},
      {"tomorrow", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.local) {
      const auto parsed = McpDateTime::parse(json(c.text));
      ASSERT_TRUE(parsed && parsed->isValid());
      EXPECT_EQ(McpDateTime::localText(*parsed), c.local);
    } else {
      EXPECT_THROW((void)McpDateTime::parse(json(c.text)), std::invalid_argument);
    }
  }
  for (const json& other : {json(), json(20250301), json(true), json::object()}) {
    EXPECT_EQ(McpDateTime::parse(other), std::nullopt) << other.dump();
  }
}

// A date alone is the first instant of that local day, also where a daylight-saving change skips its midnight.
TEST(McpDateTimeTest, ADateAloneIsTheFirstInstantOfItsDay) {
  struct Case {
    const char* zone;
    const char* text;
    const char* local;
  } const cases[] = {
      {"America/Santiago", "2026-09-06", "2026-09-06T01:00:00.000"},
      {"Pacific/Apia", "2011-12-30", "2011-12-31T00:00:00.000"},  // a day Samoa skipped
      {"Asia/Beirut", "2026-03-29", "2026-03-29T01:00:00.000"},
      {"Europe/Berlin", "2026-03-29", "2026-03-29T00:00:00.000"},
      {"Australia/Lord_Howe", "2026-10-04", "2026-10-04T00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const test::ScopedTimeZone zone(c.zone);
    const auto parsed = McpDateTime::parse(json(c.text));
    ASSERT_TRUE(parsed && parsed->isValid());
    EXPECT_EQ(McpDateTime::localText(*parsed), c.local);
  }
}

TEST(McpDateTimeTest, WritesLocalTextWithMilliseconds) {
  EXPECT_EQ(McpDateTime::localText(QDateTime::fromSecsSinceEpoch(1740816000)), "2025-03-01T09:00:00.000");
  EXPECT_EQ(McpDateTime::localText(QDateTime::fromMSecsSinceEpoch(1751356800123)), "2025-07-01T10:00:00.123");
  EXPECT_EQ(McpDateTime::localText(QDateTime::fromMSecsSinceEpoch(-1)), "1970-01-01T00:59:59.999");
  // Instants in UTC or at an offset are shown in local time as well.
  EXPECT_EQ(McpDateTime::localText(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)), "1970-01-01T00:59:59.999");
  EXPECT_EQ(McpDateTime::localText(QDateTime(QDate(2025, 7, 1), QTime(8, 0), Qt::UTC)), "2025-07-01T10:00:00.000");
  EXPECT_EQ(McpDateTime::localText(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::OffsetFromUTC, -3600)),
            "2025-03-01T11:00:00.000");
}

}  // namespace
