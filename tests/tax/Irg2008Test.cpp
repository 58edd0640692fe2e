#include <gtest/gtest.h>
#include "tax/Irg2008.h"
TEST(Smoke, Scale) { EXPECT_EQ(tax::ComputeIrg2008(180000000), 6000000); }
