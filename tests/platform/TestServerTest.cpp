#include "tests/support/DatabaseFixture.h"

// The fixture's own promise: each test works in a database of its own that exists while it runs.
class TestServerTest : public DatabaseFixture
{};

TEST_F(TestServerTest, worksInItsOwnFreshDatabase)
{
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT DATABASE()")), databaseName);
    execAdmin(QStringLiteral("CREATE TABLE Probe (ID int)"));
    EXPECT_EQ(queryAdminValue(QStringLiteral("SELECT COUNT(*) FROM probe")), QStringLiteral("0"));
}
