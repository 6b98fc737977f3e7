// The runner of a table of commands: every registered row (LuProgramCommandTable.h) becomes a
// test of its own, named after the row.
#include "LuProgramCommandTable.h"

namespace {

class LuProgramCommandTest : public ::testing::TestWithParam<LuCommandRow>
{
};

TEST_P(LuProgramCommandTest, Row)
{
    GetParam().Run();
}

INSTANTIATE_TEST_SUITE_P(Table, LuProgramCommandTest, ::testing::ValuesIn(LuAllCommandRows()),
                         [](const ::testing::TestParamInfo<LuCommandRow> &row) {
                             return row.param.Name();
                         });

} // namespace
