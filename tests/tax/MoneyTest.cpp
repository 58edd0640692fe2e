#include <gtest/gtest.h>
#include "tax/Money.h"
TEST(Smoke, Builds) { EXPECT_EQ(tax::ParseMoney("18000", '.').value, 180000000); }
