// The fixed tables: the cities and the bolt-on placements.

#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "catalogue/custom.h"

namespace fw {
namespace {

using platform::Vec3;

// The enum values double as indexes: city i of the table must have the value i and the name
// names[i], so reordering either side fails here. Names are checked in both directions, city to
// text and text to city.
TEST(Custom, TheCitiesAreNumberedInMapOrderAndNamedByTheirText) {
    const char* names[] = {"Berlin", "Bremen", "Leipzig", "Frankfurt", "Prague",
                           "Munich", "Milan",  "Venice",  "Vienna"};
    // Ends the test on a wrong size, because the loop below indexes the table.
    ASSERT_EQ(Custom::AllCities().size(), 9u);
    for (int i = 0; i < Custom::kCityCount; ++i) {
        const Custom::Cities city = Custom::AllCities()[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(city), i);
        EXPECT_EQ(Custom::CityName(city), names[i]);
        EXPECT_EQ(Custom::CityFromName(names[i]), city);
    }
    // The lookup takes the whole text exactly: other case, a trailing space or a path in front of
    // the name finds no city.
    for (const char* stale : {"", "berlin", "Berlin ", "Areas/Berlin", "Hamburg"})
        EXPECT_FALSE(Custom::CityFromName(stale)) << stale;
}

// The size is written out beside the rows as a second count. Checking the table against it also
// guards the indexing of rows, so the two must agree when a case is edited.
struct Expected {
    std::span<const Custom::UpgradePos> (*table)();
    std::size_t size;
    std::vector<std::pair<const char*, int>> rows;  // truck and item, in table order
};

TEST(Custom, EachPlacementTableHasItsRowsInOrder) {
    const std::vector<std::pair<const char*, int>> twoEach = {
        {"Volvo", 1},    {"Volvo", 2},    {"Renault", 1}, {"Renault", 2}, {"Daf", 1},
        {"Daf", 2},      {"Iveco", 1},    {"Iveco", 2},   {"Ford", 1},    {"Ford", 2},
        {"Mercedes", 1}, {"Mercedes", 2}, {"Scania", 1},  {"Scania", 2}};
    std::vector<std::pair<const char*, int>> middle = {
        {"Volvo", 1}, {"Volvo", 2}, {"Volvo", 3}, {"Renault", 1}, {"Renault", 2}, {"Renault", 3}};
    // Skips the first four pairs of twoEach, Volvo and Renault 1 and 2, which are listed above
    // with three items each: 6 + 10 = 16 rows.
    middle.insert(middle.end(), twoEach.begin() + 4, twoEach.end());
    std::vector<std::pair<const char*, int>> bottom;
    for (const char* t : {"Volvo", "Renault", "Daf", "Iveco", "Ford", "Mercedes", "Scania"})
        for (int i = 1; i <= 3; ++i) bottom.emplace_back(t, i);
    const Expected tables[] = {{&Custom::TopItemsPos, 14, twoEach},
                               {&Custom::MiddleItemsPos, 16, middle},
                               {&Custom::BottomItemsPos, 21, bottom}};
    for (const Expected& e : tables) {
        const auto rows = e.table();
        ASSERT_EQ(rows.size(), e.size);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].truck, e.rows[i].first) << i;
            EXPECT_EQ(rows[i].item, e.rows[i].second) << i;
        }
    }
}

// Spot checks of single rows, compared exactly and without a tolerance, so even a small retouch of
// a placement has to be repeated here.
TEST(Custom, TheReferenceFitsAreKept) {
    const struct {
        std::span<const Custom::UpgradePos> table;
        const char* truck;
        int item;
        Vec3 pos, rot, scale;
    } fits[] = {
        {Custom::TopItemsPos(),
         "Volvo",
         1,
         {-0.013f, 2.593f, 2.47f},
         {0, 0, 0},
         {0.3938006f, 0.4525122f, 0.4525122f}},
        {Custom::TopItemsPos(),
         "Volvo",
         2,
         {-0.013f, 2.66f, 2.53f},
         {0, 0, 180},
         {0.3938006f, 0.4525122f, 0.4525122f}},
        {Custom::MiddleItemsPos(),
         "Volvo",
         1,
         {0, 0.356f, 3.128f},
         {-85.755f, 0, 180},
         {0.4525122f, 0.4525122f, 0.4525122f}},
        {Custom::BottomItemsPos(),
         "Renault",
         2,
         {-0.025f, -0.257f, 2.526f},
         {0, 0, 180},
         {0.4602681f, 0.4396159f, 0.4637209f}},
    };
    // A missing row ends the test before it is dereferenced.
    for (const auto& f : fits) {
        const Custom::UpgradePos* row = Custom::Find(f.table, f.truck, f.item);
        ASSERT_NE(row, nullptr) << f.truck << " " << f.item;
        EXPECT_EQ(row->pos, f.pos);
        EXPECT_EQ(row->rot, f.rot);
        EXPECT_EQ(row->scale, f.scale);
    }
    // Daf has two items in the middle table and Volvo two in the top one. Volvo does have an item
    // 3 in the middle table, so the second check also shows that the search stays within the table
    // it is given.
    EXPECT_EQ(Custom::Find(Custom::MiddleItemsPos(), "Daf", 3), nullptr);
    EXPECT_EQ(Custom::Find(Custom::TopItemsPos(), "Volvo", 3), nullptr);
}

}  // namespace
}  // namespace fw
