// The signs' lettering as it is drawn: every lit pixel of a letter is covered by the quads once
// (no layer drawn twice over, which a software rasteriser pays for) and no unlit pixel at all,
// letters a column apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/world/mesh_builder.h"
#include "content/world/pixel_font.h"

namespace fw {
namespace {

using platform::Vec2;
using platform::Vec3;

/// How many of the mesh's triangles cover the point (x, y) of the z = 0 plane.
int Cover(const platform::Mesh& mesh, Vec2 p) {
    const auto side = [](Vec2 a, Vec2 b, Vec2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    int n = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto at = [&](std::size_t k) {
            const Vec3 v = mesh.positions[mesh.indices[k]];
            return Vec2(v.x, v.y);
        };
        const Vec2 a = at(i), b = at(i + 1), c = at(i + 2);
        const float s0 = side(a, b, p), s1 = side(b, c, p), s2 = side(c, a, p);
        if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) ++n;
    }
    return n;
}

TEST(PixelFont, EachLitPixelIsDrawnOnceAndNothingElse) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;  ///< '#' lit, top to bottom
    };
    const Case cases[] = {
        {"H", {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {"E", {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {"4", {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
        {"<", {"  #  ", " #   ", "#    ", "#####", "#    ", " #   ", "  #  "}},
        {"A9",
         {" ###   ### ", "#   # #   #", "#   # #   #", "#####  ####", "#   #     #", "#   #    # ",
          "#   #  ##  "}},
    };
    for (const Case& c : cases) {
        MeshBuilder b("text");
        // One metre a pixel, reading along +x with +y up, centred on the origin.
        AddText(b, c.text, Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0), 1.f, {});
        const auto mesh = b.Finish();
        const float left = -0.5f * TextWidth(c.text, 1.f), top = 3.5f;
        ASSERT_EQ(TextWidth(c.text, 1.f), static_cast<float>(c.rows[0].size())) << c.text;
        for (std::size_t row = 0; row < c.rows.size(); ++row)
            for (std::size_t col = 0; col < c.rows[row].size(); ++col) {
                // Off the pixel's middle, so no quad's diagonal runs through the point.
                const Vec2 p(left + static_cast<float>(col) + 0.6f,
                             top - static_cast<float>(row) - 0.73f);
                EXPECT_EQ(Cover(*mesh, p), c.rows[row][col] == '#' ? 1 : 0)
                    << c.text << " row " << row << " column " << col;
            }
    }
}

}  // namespace
}  // namespace fw
