// The loadable extension gives a plain sqlite3 connection the same collation and functions.

#include "SqlTestDb.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

TEST(Extension, LoadsIntoAFreshConnection)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_enable_load_extension(db, 1), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_load_extension(db, LUPARIO_SQLITE_MODULE, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " loading " << LUPARIO_SQLITE_MODULE;
    sqlite3_free(message);

    QString error;
    const Rows rows = queryRows(db,
                                QString::fromUtf8("SELECT 'fc  ' = 'FC' COLLATE CIRT, 'año' = 'AÑO' COLLATE CIRT, "
                                                  "tsql_add('A', 'B'), tsql_add(1, '2'), charindex('', 'NCPE')"),
                                &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(rows, (Rows{{"1", "1", "AB", "3", "0"}}));

    // A table declared with the collation works in the shell as in the program.
    queryRows(db, "CREATE TABLE C (CODIGO VARCHAR(4) COLLATE CIRT)", &error);
    queryRows(db, "INSERT INTO C VALUES ('FC')", &error);
    EXPECT_EQ(queryRows(db, "SELECT COUNT(*) FROM C WHERE CODIGO = 'fc  '", &error), (Rows{{"1"}}));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    sqlite3_close(db);
}

} // namespace
