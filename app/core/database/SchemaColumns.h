#pragma once

#include "core/database/TableInfo.h"

// Columns that several tables declare alike.
namespace vellora::schema {

// The database's own clock in the stored form of date-times (whole seconds since the epoch).
inline constexpr std::string_view kCurrentTimeDefault = "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

inline constexpr ColumnInfo kIdColumn{
    .name = "id", .field = "id", .sqlType = "INTEGER", .constraint = "PRIMARY KEY AUTOINCREMENT"};

// Never supplied by any write: it always records the moment of the insert.
inline constexpr ColumnInfo kCreatedAtColumn{
    .name = "created_at", .field = "createdAt", .sqlType = "INTEGER", .defaultSql = kCurrentTimeDefault};

// The owning project of a status, a task or a goal; NULL when there is none.
inline constexpr ColumnInfo kOptionalProjectIdColumn{.name = "project_id",
                                                     .field = "projectId",
                                                     .sqlType = "INTEGER",
                                                     .nullable = true,
                                                     .constraint = "REFERENCES projects (id)"};

}  // namespace vellora::schema
