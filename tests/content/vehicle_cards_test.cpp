// The market's card pictures: one for every truck and trailer at its catalogue card path, a
// picture on a clear ground, each its own, the trucks in the paint the catalogue shows them in.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/market_catalogue.h"
#include "content/game_scene_fixture.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace fw {
namespace {

using platform::Sprite;

class VehicleCardsTest : public test::GameSceneTest {
  protected:
    std::shared_ptr<Sprite> Card(const MarketCatalogue::Entry& e) {
        return platform::Resources::LoadAsset<Sprite>(e.card);
    }
};

// Share of the picture's pixels that are opaque.
float Covered(const platform::Texture& t) {
    std::size_t n = 0;
    for (std::size_t i = 3; i < t.pixels.size(); i += 4) n += t.pixels[i] > 200 ? 1 : 0;
    return static_cast<float>(n) / static_cast<float>(t.width * t.height);
}

// Share of opaque pixels within `tolerance` of the colour on every channel.
float ShareOf(const platform::Texture& t, int r, int g, int b, int tolerance = 40) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < t.pixels.size(); i += 4)
        if (t.pixels[i + 3] > 200 && std::abs(t.pixels[i] - r) <= tolerance &&
            std::abs(t.pixels[i + 1] - g) <= tolerance &&
            std::abs(t.pixels[i + 2] - b) <= tolerance)
            ++n;
    return static_cast<float>(n) / static_cast<float>(t.width * t.height);
}

TEST_F(VehicleCardsTest, EveryTruckAndTrailerHasAPictureOfItsOwnOnAClearGround) {
    std::map<std::vector<std::uint8_t>, std::string_view> seen;
    for (auto list : {MarketCatalogue::Trucks(), MarketCatalogue::Trailers()})
        for (const auto& e : list) {
            SCOPED_TRACE(e.name);
            const auto card = Card(e);
            ASSERT_NE(card, nullptr);
            ASSERT_EQ(card->shape, platform::SpriteShape::Texture);
            ASSERT_NE(card->texture, nullptr);
            const platform::Texture& t = *card->texture;
            // Wider than high, as the cards lay them out.
            EXPECT_GT(card->aspect(), 1.5f);
            // The vehicle fills a good part of it; the corners above it are clear.
            EXPECT_GT(Covered(t), 0.2f);
            EXPECT_LT(Covered(t), 0.9f);
            const std::size_t topLeft = static_cast<std::size_t>((t.height - 1) * t.width) * 4;
            EXPECT_EQ(t.pixels[topLeft + 3], 0);
            const auto [at, fresh] = seen.emplace(t.pixels, e.name);
            EXPECT_TRUE(fresh) << "looks the same as " << at->second;
            // Made once, then shared.
            EXPECT_EQ(Card(e), card);
        }
}

TEST_F(VehicleCardsTest, TrucksShowTheirPaint) {
    struct Paint {
        std::string_view truck;
        int r, g, b;
    };
    // The garage swatches of each truck's first paint.
    const Paint paints[] = {{"Renault", 236, 200, 40}, {"Daf", 240, 128, 30},
                            {"Iveco", 200, 40, 36},    {"Volvo", 200, 40, 36},
                            {"Ford", 50, 150, 70},     {"Mercedes", 130, 134, 140},
                            {"Scania", 40, 90, 190}};
    for (const Paint& p : paints) {
        SCOPED_TRACE(p.truck);
        const auto card = Card(*MarketCatalogue::Find(p.truck));
        ASSERT_TRUE(card && card->texture);
        EXPECT_GT(ShareOf(*card->texture, p.r, p.g, p.b), 0.08f);
    }
}

}  // namespace
}  // namespace fw
