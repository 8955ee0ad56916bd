// Shape checks of the generated models, read straight from the committed OBJ files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Obj {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 2>> uvs;
    std::vector<std::array<int, 3>> faces; // position indices from 0
};

Obj readObj(const std::string& name) {
    Obj obj;
    std::ifstream in(std::string(VORTALL_SOURCE_DIR) + "/data/" + name);
    EXPECT_TRUE(in) << name;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "v") {
            std::array<double, 3> p{};
            words >> p[0] >> p[1] >> p[2];
            obj.points.push_back(p);
        } else if (keyword == "vt") {
            std::array<double, 2> t{};
            words >> t[0] >> t[1];
            obj.uvs.push_back(t);
        } else if (keyword == "f") {
            std::array<int, 3> face{};
            std::string corner;
            for (int k = 0; k < 3 && words >> corner; ++k) {
                face[k] = std::stoi(corner) - 1;
            }
            EXPECT_FALSE(words >> corner) << "faces are triangles: " << line;
            obj.faces.push_back(face);
        }
    }
    return obj;
}

// Six times the signed volume enclosed by the triangles (positive when they wind outwards).
double signedVolume6(const Obj& obj) {
    double sum = 0.0;
    for (const auto& f : obj.faces) {
        const auto& a = obj.points[f[0]];
        const auto& b = obj.points[f[1]];
        const auto& c = obj.points[f[2]];
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum;
}

class AsteroidModelTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AsteroidModelTest, IsAClosedBodyWoundOutwardsOfTheCollisionSize) {
    const Obj obj = readObj(std::string(GetParam()) + ".obj");
    EXPECT_TRUE(obj.uvs.empty()) << "texture coordinates would forbid levels of detail";
    EXPECT_GE(obj.points.size(), 2000u);
    EXPECT_LE(obj.points.size(), 5000u);

    // Every edge is met once in each direction: closed, and the winding is consistent.
    std::map<std::pair<int, int>, int> edges;
    for (const auto& f : obj.faces) {
        for (int k = 0; k < 3; ++k) {
            ++edges[{f[k], f[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << edge.first << "-" << edge.second;
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
    EXPECT_GT(signedVolume6(obj), 0.0);

    // At size 1 an asteroid collides within 6 units of its centre: the rock fills that sphere.
    double nearest = 1e9, farthest = 0.0;
    for (const auto& p : obj.points) {
        const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    EXPECT_GT(nearest, 2.0);
    EXPECT_LT(farthest, 8.0);
    EXPECT_GT(farthest, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Data, AsteroidModelTest, ::testing::Values("asteroid", "asteroid2"));

TEST(SpaceshipModelTest, IsUntexturedCentredAndPointsForward) {
    const Obj obj = readObj("spaceship.obj");
    EXPECT_TRUE(obj.uvs.empty()) << "texture coordinates would forbid levels of detail";
    EXPECT_GT(obj.faces.size(), 500u);
    std::array<double, 3> low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    for (const auto& p : obj.points) {
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
    // Symmetric, about the origin, the nose (the longer end) towards -z, of about the
    // avatar's collision size.
    EXPECT_NEAR(low[0], -high[0], 1e-3);
    EXPECT_LT(low[2], -high[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(std::max(-low[i], high[i]), 3.0) << "axis " << i;
    }
    EXPECT_GT(signedVolume6(obj), 0.0);
}

} // namespace
