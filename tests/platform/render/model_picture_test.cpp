// Model sprites: the shop's pictures drawn from meshes on the CPU. The model
// is seen from its front and fitted into the picture inside its margin, the
// nearer of two meshes hides the farther, parts left out of the framing do
// not move it, a perspective view leaves out what is behind the eye and shows
// its sky, a picture is drawn (or read back) only when its pixels are first
// asked for, and a picture kept between starts is drawn anew when its meshes change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/bake_cache.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "support/temp_dir.h"

using namespace platform;

namespace model_picture_test {

std::unique_ptr<Mesh> CubeMesh(Color color) {
    auto mesh = std::make_unique<Mesh>();
    MeshPart p;
    p.primitive = "Cube";
    p.color = color;
    mesh->parts = {p};
    std::string error;
    EXPECT_TRUE(mesh->Rebuild(error)) << error;
    return mesh;
}

SpriteModelPart At(Mesh& mesh, Vec3 position, Vec3 scale = {1, 1, 1}) {
    SpriteModelPart part;
    part.mesh = Ref<Mesh>(&mesh);
    SpritePlacement t;
    t.position = position;
    t.scale = scale;
    part.chain = {t};
    return part;
}

std::unique_ptr<Sprite> Picture(std::vector<SpriteModelPart> model, int size = 40) {
    auto s = std::make_unique<Sprite>();
    s->shape = SpriteShape::Model;
    s->width = s->height = size;
    s->model = std::move(model);
    return s;
}

void Draw(Sprite& s) {
    std::string error;
    ASSERT_TRUE(s.Rasterize(error)) << error;
}
void Draw(const std::unique_ptr<Sprite>& s) { Draw(*s); }

bool Opaque(const Sprite& s, int x, int y) { return s.PixelAt(x, y).a > 0.99f; }
bool Clear(const Sprite& s, int x, int y) { return s.PixelAt(x, y).a < 0.01f; }

class ModelPicture : public ::testing::Test {
protected:
    Engine m_Engine;
    std::unique_ptr<Mesh> m_Red = CubeMesh(Color::Red()), m_Blue = CubeMesh(Color::Blue());
};

TEST_F(ModelPicture, AModelIsFittedInsideItsMarginWhateverItsSize) {
    for (float size : {0.01f, 1.0f, 250.0f}) {
        SCOPED_TRACE(size);
        // A flat board facing the viewer, twice as wide as tall: it spans the
        // width inside the margins, and half that height about the middle.
        auto s = Picture({At(*m_Red, {7, -3, 2}, Vec3{2, 1, 0.1f} * size)});
        s->viewMargin = 0.25f;
        Draw(s);
        EXPECT_TRUE(Opaque(*s, 20, 20));
        EXPECT_TRUE(Opaque(*s, 11, 20)) << "inside the left margin";
        EXPECT_TRUE(Opaque(*s, 28, 20)) << "inside the right margin";
        EXPECT_TRUE(Clear(*s, 9, 20)) << "in the left margin";
        EXPECT_TRUE(Clear(*s, 30, 20)) << "in the right margin";
        EXPECT_TRUE(Opaque(*s, 20, 15) && Opaque(*s, 20, 24));
        EXPECT_TRUE(Clear(*s, 20, 13) && Clear(*s, 20, 26)) << "a board half as tall as wide";
    }
}

TEST_F(ModelPicture, TheNearerMeshHidesTheFartherSeenFromTheFront) {
    // The model faces +z: the viewer of an unturned picture stands on that side.
    const struct {
        const char* what;
        float yaw;
        Color centre;
    } cases[] = {{"from the front", 0, Color::Red()}, {"from behind", 180, Color::Blue()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Red in front, blue behind and bigger, so it rims the red.
        auto s = Picture({At(*m_Red, {0, 0, 1}), At(*m_Blue, {0, 0, -1}, {1.6f, 1.6f, 1})});
        s->viewYaw = c.yaw;
        Draw(s);
        Color centre = s->PixelAt(20, 20);
        EXPECT_GT(c.centre.r > 0 ? centre.r : centre.b, 0.3f);
        EXPECT_LT(c.centre.r > 0 ? centre.b : centre.r, 0.05f);
    }
}

TEST_F(ModelPicture, APartLeftOutOfTheFramingIsDrawnButDoesNotMoveIt) {
    SpriteModelPart far = At(*m_Blue, {30, 0, 0});
    far.frame = false;
    auto framed = Picture({At(*m_Red, {0, 0, 0}), far});
    auto alone = Picture({At(*m_Red, {0, 0, 0})});
    Draw(framed);
    Draw(alone);
    EXPECT_EQ(framed->pixels(), alone->pixels()) << "far off the picture, it changes nothing";

    SpriteModelPart beside = At(*m_Blue, {-0.9f, 0, 1});  // the picture's right is the model's -x
    beside.frame = false;
    auto seen = Picture({At(*m_Red, {0, 0, 0}), beside});
    Draw(seen);
    EXPECT_GT(seen->PixelAt(38, 20).b, 0.3f) << "drawn where it stands";
    EXPECT_TRUE(Opaque(*seen, 38, 20));
}

TEST_F(ModelPicture, APerspectiveViewShowsItsSkyAndLeavesOutWhatIsBehindTheEye) {
    auto s = Picture({At(*m_Red, {0, 0, 10}), At(*m_Blue, {0, 0, -10}, {50, 50, 1})});
    s->viewFov = 60;
    s->viewEye = {0, 0, 0};
    s->viewTarget = {0, 0, 1};
    s->skyTop = Color::White();
    s->skyBottom = Color::Black();
    Draw(s);
    EXPECT_GT(s->PixelAt(20, 20).r, 0.3f) << "the cube ahead";
    EXPECT_LT(s->PixelAt(20, 20).b, 0.05f);
    // The blue wall behind the eye covers nothing: the sky runs dark to light upwards.
    EXPECT_LT(s->PixelAt(2, 0).r, 0.05f);
    EXPECT_GT(s->PixelAt(2, 39).r, 0.95f);
    EXPECT_TRUE(Opaque(*s, 2, 0) && Opaque(*s, 2, 39));
}

TEST_F(ModelPicture, APictureIsDrawnWhenItsPixelsAreFirstAskedFor) {
    testing_support::TempDir dir;
    BakeCache::Get().SetFolder(dir.path());
    auto s = Picture({At(*m_Red, {0, 0, 0})});
    Draw(s);
    EXPECT_EQ(BakeCache::Get().hits() + BakeCache::Get().misses(), 0) << "loading a picture draws nothing yet";
    EXPECT_EQ(s->pixelWidth(), 40);
    EXPECT_EQ(s->pixelHeight(), 40);
    // Each way of asking draws it once: the renderer's version, the pixels, one pixel.
    const unsigned drawn = s->version();
    EXPECT_EQ(BakeCache::Get().misses(), 1);
    EXPECT_EQ(s->pixels().size(), 40u * 40u * 4u);
    EXPECT_TRUE(Opaque(*s, 20, 20));
    EXPECT_EQ(s->version(), drawn);
    EXPECT_EQ(BakeCache::Get().misses(), 1);
    // Loaded again (a changed mesh, a new start): a new version, read back when asked.
    Draw(s);
    EXPECT_NE(s->version(), drawn);
    EXPECT_EQ(BakeCache::Get().hits(), 1);
    auto other = Picture({At(*m_Blue, {0, 0, 0})});
    Draw(other);
    EXPECT_GT(other->PixelAt(20, 20).b, 0.3f) << "asked for by one pixel";
    EXPECT_EQ(BakeCache::Get().misses(), 2);
    // A plain shape waits the same way.
    Sprite solid;
    solid.width = solid.height = 8;
    solid.color = Color::Green();
    Draw(solid);
    EXPECT_EQ(BakeCache::Get().misses(), 2);
    EXPECT_EQ(solid.pixels().size(), 8u * 8u * 4u);
    EXPECT_GT(solid.PixelAt(4, 4).g, 0.99f);
    EXPECT_EQ(BakeCache::Get().misses(), 3);
    BakeCache::Get().SetFolder("");
}

TEST_F(ModelPicture, APictureKeptBetweenStartsIsDrawnAnewWhenItsMeshChanges) {
    testing_support::TempDir dir;
    BakeCache::Get().SetFolder(dir.path());
    auto first = Picture({At(*m_Red, {0, 0, 0})});
    Draw(first);
    ASSERT_FALSE(first->pixels().empty());  // shown: drawn and kept
    auto again = Picture({At(*m_Red, {0, 0, 0})});
    Draw(again);
    EXPECT_EQ(again->pixels(), first->pixels());
    EXPECT_EQ(BakeCache::Get().hits(), 1);

    // Same sprite fields, the mesh repainted: not the kept red picture.
    m_Red->parts[0].color = Color::Green();
    std::string error;
    ASSERT_TRUE(m_Red->Rebuild(error));
    auto repainted = Picture({At(*m_Red, {0, 0, 0})});
    Draw(repainted);
    EXPECT_GT(repainted->PixelAt(20, 20).g, 0.3f);
    EXPECT_LT(repainted->PixelAt(20, 20).r, 0.05f);
    BakeCache::Get().SetFolder("");
}

}  // namespace model_picture_test
