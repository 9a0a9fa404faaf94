// pose_expect.h -- the position check the pose and swing tests share (gtest, so kept apart from pose_fixture.h,
// which the benchmarks include too)
#pragma once

#include <gtest/gtest.h>

#include "anim/pose_fixture.h"

namespace pose_test {

inline constexpr float EPS = 1e-3f;

inline void Expect_Vec(Vec3 got, Vec3 want, float eps = EPS)
{
    EXPECT_NEAR(got[0], want[0], eps);
    EXPECT_NEAR(got[1], want[1], eps);
    EXPECT_NEAR(got[2], want[2], eps);
}

}  // namespace pose_test
