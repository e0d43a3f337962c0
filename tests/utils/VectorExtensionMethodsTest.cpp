/*
 * Checks vector component replacement, projection onto axes and lines, directions, quaternion
 * exponentials and powers, and a first-match search. The geometric results are compared component
 * by component within a tolerance, while copies and zero results are compared exactly. The search
 * tests record which elements were visited, so they pin down how far the enumeration goes as well
 * as the index it returns.
 */
#include "utils/VectorExtensionMethods.h"

#include <gtest/gtest.h>

#include <forward_list>
#include <ostream>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Mathf.h"

namespace {

using Mirel::Utils::VectorExtensionMethods;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// The squares of 0..9, each made only when it is read (and recorded then): an input range that
// shows how far an enumeration went. Hand-made so it builds on every standard library.
struct LazySquares {
    // Not owned: the vector must outlive the range and its iterators, which all record into it.
    std::vector<int>* produced;
    struct iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        int i = 0;
        std::vector<int>* produced = nullptr;
        // Each read records the index, so reading one element twice would show up as a duplicate
        // entry.
        int operator*() const {
            produced->push_back(i);
            return i * i;
        }
        iterator& operator++() {
            ++i;
            return *this;
        }
        void operator++(int) { ++i; }
        // Only the index counts, which is enough to meet the end iterator at 10.
        bool operator==(const iterator& o) const { return i == o.i; }
    };
    iterator begin() const { return {0, produced}; }
    iterator end() const { return {10, produced}; }
};
static_assert(std::ranges::input_range<LazySquares>);

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void ExpectNear(Quaternion actual, Quaternion expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
    EXPECT_NEAR(actual.w, expected.w, tol);
}

TEST(ComponentReplacement, ReplacesOnlyTheNamedComponent) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensionMethods::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(VectorExtensionMethods::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(VectorExtensionMethods::WithZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(v, Vector3(1, 2, 3));  // a copy; the argument is untouched

    const Vector2 w{1, 2};
    EXPECT_EQ(VectorExtensionMethods::WithX(w, 9), Vector2(9, 2));
    EXPECT_EQ(VectorExtensionMethods::WithY(w, 9), Vector2(1, 9));
    // A two-component vector has no z to replace, so the result is widened to a Vector3.
    EXPECT_EQ(VectorExtensionMethods::WithZ(w, 9), Vector3(1, 2, 9));
    EXPECT_EQ(VectorExtensionMethods::xy(v), Vector2(1, 2));
}

// isNormalized tells the function to use the axis as given instead of normalising it first.
// Setting it for an axis of another length scales the result, as one row of the table shows.
struct AxisCase {
    Vector3 axis, point;
    bool isNormalized;
    Vector3 expected;
    friend std::ostream& operator<<(std::ostream& os, const AxisCase& c) {
        return os << "axis " << c.axis << " point " << c.point << (c.isNormalized ? " trusted" : "") << " -> " << c.expected;
    }
};

class NearestPointOnAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(NearestPointOnAxis, ProjectsOntoTheAxisThroughTheOrigin) {
    const AxisCase c = GetParam();
    ExpectNear(VectorExtensionMethods::NearestPointOnAxis(c.axis, c.point, c.isNormalized), c.expected);
}

// Normalised, the first axis is (0, 0, 1) and its dot product with the point is 3. Used as given,
// the dot product is 6 and multiplying by the axis again gives 12. A zero axis has no direction
// and must give the origin, not NaN.
INSTANTIATE_TEST_SUITE_P(Cases, NearestPointOnAxis,
                         ::testing::Values(AxisCase{{0, 0, 2}, {1, 2, 3}, false, {0, 0, 3}},
                                           // trusted as normalised: scaled by |axis|² = 4
                                           AxisCase{{0, 0, 2}, {1, 2, 3}, true, {0, 0, 12}},
                                           AxisCase{{1, 1, 0}, {2, 0, 5}, false, {1, 1, 0}},
                                           AxisCase{{0, 0, 0}, {1, 2, 3}, false, {0, 0, 0}}));

// The arguments are direction, point, then a point on the line. The projection is taken relative
// to that last point and added back: in the third check the offset is (3, -3, 0), so t = -3 and y
// becomes 1 - 3 = -2.
TEST(NearestPointOnLine, ProjectsOntoTheLineThroughItsPoint) {
    // Line along x through (0, 5, 0): the nearest point keeps the x and sits on the line.
    ExpectNear(VectorExtensionMethods::NearestPointOnLine({3, 0, 0}, {2, 1, 7}, {0, 5, 0}, false), {2, 5, 0});
    // Trusted direction of length 3: t = 6, so the point lands at 18 along x.
    ExpectNear(VectorExtensionMethods::NearestPointOnLine({3, 0, 0}, {2, 1, 7}, {0, 5, 0}, true), {18, 5, 0});
    ExpectNear(VectorExtensionMethods::NearestPointOnLine({0, 1, 0}, {4, -2, 1}, {1, 1, 1}, false), {1, -2, 1});
}

// The direction runs from the second argument to the first: (3, 4, 0) minus the origin has length
// 5, giving 0.6 and 0.8. Equal points have no direction and must give exactly zero rather than a
// division by zero length.
TEST(GetDirection, NormalisesTheDifferenceAndGivesZeroForEqualPoints) {
    ExpectNear(VectorExtensionMethods::GetDirection(Vector3{3, 4, 0}, Vector3{0, 0, 0}), {0.6f, 0.8f, 0});
    ExpectNear(VectorExtensionMethods::GetDirection(Vector3{1, 1, 1}, Vector3{1, 1, 5}), {0, 0, -1});
    EXPECT_EQ(VectorExtensionMethods::GetDirection(Vector3{2, 3, 4}, Vector3{2, 3, 4}), Vector3::zero());

    const Vector2 d = VectorExtensionMethods::GetDirection(Vector2{0, 5}, Vector2{0, 1});
    EXPECT_NEAR(d.x, 0, 1e-6f);
    EXPECT_NEAR(d.y, 1, 1e-6f);
    EXPECT_EQ(VectorExtensionMethods::GetDirection(Vector2{1, 1}, Vector2{1, 1}), Vector2::zero());
}

// The magnitude covers all four components: sqrt(1 + 4 + 4 + 16) = 5. Scaling likewise includes w.
TEST(QuaternionMath, MagnitudeAndScalarMultiply) {
    EXPECT_FLOAT_EQ(VectorExtensionMethods::Magnitude({1, 2, 2, 4}), 5.0f);
    EXPECT_EQ(VectorExtensionMethods::ScalarMultiply({1, -2, 3, 0.5f}, 2), Quaternion(2, -4, 6, 1));
}

// The sine term is divided by the length of the vector part, so a zero vector part needs care:
// without it the real case would come out as NaN. The last check allows a wider tolerance because
// e squared, about 7.39, enlarges the rounding error too.
TEST(QuaternionMath, ExpOfPureAndRealQuaternions) {
    // exp of (θ·n, 0) is the unit quaternion (n·sin θ, cos θ).
    const float theta = 0.7f;
    ExpectNear(VectorExtensionMethods::Exp({0, theta, 0, 0}), {0, std::sin(theta), 0, std::cos(theta)});
    // A zero vector part leaves only e^w.
    ExpectNear(VectorExtensionMethods::Exp({0, 0, 0, 1}), {0, 0, 0, std::exp(1.0f)});
    // e^w scales everything.
    ExpectNear(VectorExtensionMethods::Exp({theta, 0, 0, 2}),
               {std::exp(2.0f) * std::sin(theta), 0, 0, std::exp(2.0f) * std::cos(theta)}, 1e-4f);
}

TEST(QuaternionMath, PowScalesTheRotationAngle) {
    // The identity has no rotation axis, so taking its power must not divide by the zero length of
    // its vector part. Zero, fractional and negative powers all have to return it unchanged.
    for (float power : {0.0f, 0.5f, 3.0f, -2.0f})
        ExpectNear(VectorExtensionMethods::Pow(Quaternion::identity(), power), Quaternion::identity());

    // For a unit quaternion the power multiplies the angle: 90 degrees becomes 45 at 0.5 and 180
    // at 2, and the 60 degree turn below becomes 90 at 1.5.
    const Quaternion quarterTurnZ = Quaternion::AngleAxis(90, {0, 0, 1});
    ExpectNear(VectorExtensionMethods::Pow(quarterTurnZ, 0.5f), Quaternion::AngleAxis(45, {0, 0, 1}));
    ExpectNear(VectorExtensionMethods::Pow(quarterTurnZ, 2.0f), Quaternion::AngleAxis(180, {0, 0, 1}));

    const Quaternion turnX = Quaternion::AngleAxis(60, {1, 0, 0});
    ExpectNear(VectorExtensionMethods::Pow(turnX, 1.5f), Quaternion::AngleAxis(90, {1, 0, 0}));
}

// Magnitude and angle are handled separately: 4 to the power 0.5 is 2, while 90 degrees becomes
// 45. Halving the result brings it back to unit length for the comparison with a plain rotation.
TEST(QuaternionMath, PowOfANonUnitQuaternionScalesItsMagnitude) {
    const Quaternion q = VectorExtensionMethods::ScalarMultiply(Quaternion::AngleAxis(90, {0, 1, 0}), 4);
    const Quaternion r = VectorExtensionMethods::Pow(q, 0.5f);
    EXPECT_NEAR(VectorExtensionMethods::Magnitude(r), 2.0f, 1e-5f);
    ExpectNear(VectorExtensionMethods::ScalarMultiply(r, 0.5f), Quaternion::AngleAxis(45, {0, 1, 0}));
}

TEST(FindIndex, ReturnsThePositionOfTheFirstMatchOrMinusOne) {
    const std::vector<int> empty;
    const std::vector<int> values{3, 5, 7};
    auto above4 = [](const int& v) { return v > 4; };
    auto even = [](const int& v) { return v % 2 == 0; };
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&empty, above4), -1);
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&values, above4), 1);
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&values, even), -1);

    // A forward_list has neither a size nor random access, so the index has to come from counting
    // steps.
    std::forward_list<std::string> names{"a", "b", "c"};
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&names, [](const std::string& s) { return s == "c"; }), 2);
}

TEST(FindIndex, StopsEnumeratingAtTheFirstMatch) {
    const std::vector<int> values{3, 5, 7};
    std::vector<int> passed;
    // Records its argument before testing it, so the matching element is listed as well.
    auto above4 = [&passed](const int& v) {
        passed.push_back(v);
        return v > 4;
    };
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&values, above4), 1);
    EXPECT_EQ(passed, (std::vector<int>{3, 5}));  // 7 is never passed

    // A lazy sequence: nothing past the match is even produced.
    std::vector<int> produced;
    LazySquares lazy{&produced};
    // The squares run 0, 1, 4, 9, so the first one above 5 is at index 3. The recorded indices
    // also show that each element is read just once.
    EXPECT_EQ(VectorExtensionMethods::FindIndex(&lazy, [](const int& sq) { return sq > 5; }), 3);
    EXPECT_EQ(produced, (std::vector<int>{0, 1, 2, 3}));
}

// The first element passes quietly and the second throws, so the error arises in the middle of the
// search and must not be turned into -1.
TEST(FindIndex, PredicateErrorsReachTheCaller) {
    const std::vector<int> values{1, 2};
    auto failing = [](const int& v) -> bool {
        if (v == 2) throw std::runtime_error("bad element");
        return false;
    };
    EXPECT_THROW(VectorExtensionMethods::FindIndex(&values, failing), std::runtime_error);
}

struct MissingCase {
    bool itemsMissing, predicateMissing;
    // The argument name that the error message has to contain.
    const char* named;
    friend std::ostream& operator<<(std::ostream& os, const MissingCase& c) {
        return os << (c.itemsMissing ? "no items " : "") << (c.predicateMissing ? "no predicate " : "") << "-> " << c.named;
    }
};

class FindIndexMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(FindIndexMissing, NamesTheMissingArgumentItemsFirst) {
    const MissingCase c = GetParam();
    const std::vector<int> values{1};
    const std::vector<int>* items = c.itemsMissing ? nullptr : &values;
    // A default-constructed std::function is empty, and that is what stands for a missing
    // predicate.
    std::function<bool(const int&)> predicate;
    if (!c.predicateMissing) predicate = [](const int&) { return true; };
    // Caught by hand rather than with EXPECT_THROW, because the message has to be examined. FAIL
    // returns from the test when nothing was thrown.
    try {
        VectorExtensionMethods::FindIndex(items, predicate);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.named), std::string::npos) << what;
        // With both arguments missing, the message must name the items alone, which shows that
        // they are checked first.
        if (std::string(c.named) == "items") {
            EXPECT_EQ(what.find("predicate"), std::string::npos) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FindIndexMissing,
                         ::testing::Values(MissingCase{true, false, "items"}, MissingCase{false, true, "predicate"},
                                           MissingCase{true, true, "items"}));

}  // namespace
