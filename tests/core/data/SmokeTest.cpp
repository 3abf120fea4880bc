/*
 * Smoke test: a default TDaten can be built and its Kategorie starts at 1.
 */
#include <gtest/gtest.h>

#include "core/data/TDaten.h"

TEST(Smoke, Builds) { kv::TDaten d; EXPECT_EQ(d.Kategorie, 1); }
