// The scene "PhysicsGallery". Everything here is ordinary use of the physics layer: walls are
// colliders without a body, the movers are dynamic bodies with a bouncy material, the paddle is
// a kinematic body turning by its angular velocity, the zones are triggers without a body.
#include "engine/physics_gallery.h"

#include <string>

#include "engine/physics.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace eng::PhysicsGallery {

// Builds a closed arena of moving shapes and shows trigger contacts as brightness. Register hands
// Build to the SceneManager; Build sets up the camera, then has one helper each add the walls,
// zones, paddle and movers. In the running scene the enter and exit callbacks keep a count in each
// ZoneLight, and Update turns it into the alpha of the sprite on the same object. Start positions,
// circle radii and velocities come from the shared random source, so they depend on its seed and
// on earlier draws.
void ZoneLight::OnTriggerEnter2D(Collider2D&) {
  ++inside;
  ++entered;
}
void ZoneLight::OnTriggerExit2D(Collider2D&) { --inside; }
// A count rather than a flag, because several colliders can overlap a zone at once: with two
// inside, one leaving gives 1 and the alpha stays at 0.85.
void ZoneLight::Update() {
  if (auto* look = GetComponent<SpriteRenderer>()) look->color.a = inside > 0 ? 0.85f : 0.25f;
}

namespace {
const Color kWall = Color::Hex(0x546E7A), kZone = Color::Hex(0xFFD54F), kPaddle = Color::Hex(0xEF5350);
const Color kMovers[] = {Color::Hex(0x4FC3F7), Color::Hex(0x81C784), Color::Hex(0xBA68C8), Color::Hex(0xFF8A65)};

// A size of {0, 0} would make SpriteRenderer::drawSize fall back to the sprite's native size.
SpriteRenderer* Look(GameObject& g, Sprite s, Vec2 size, int order) {
  auto* r = g.AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->size = size;
  r->sortingOrder = order;
  return r;
}

void Walls() {
  const float t = 0.5f;
  struct Side {
    Vec2 at, size;
  };
  // Centres lie half a thickness outside the box, so the inner faces fall on the half extents: the
  // top wall is centred at 8.25 and spans 8 to 8.5. The horizontal walls are 2 * 4.5 + 1 = 10
  // wide, which fills the corners.
  const Side sides[] = {{{0, kHalfHeight + t / 2}, {2 * kHalfWidth + 2 * t, t}},
                        {{0, -kHalfHeight - t / 2}, {2 * kHalfWidth + 2 * t, t}},
                        {{kHalfWidth + t / 2, 0}, {t, 2 * kHalfHeight}},
                        {{-kHalfWidth - t / 2, 0}, {t, 2 * kHalfHeight}}};
  for (const Side& s : sides) {
    GameObject* w = CreateGameObject("Wall");
    w->transform().SetPosition(s.at);
    w->AddComponent<BoxCollider2D>()->size = s.size;
    Look(*w, Sprite::Box(kWall), s.size, 0);
  }
}

void Zones() {
  auto zone = [](const char* name, Vec2 at) {
    GameObject* z = CreateGameObject(std::string("Zone ") + name);
    z->transform().SetPosition(at);
    z->AddComponent<ZoneLight>();
    return z;
  };
  GameObject* c = zone("circle", {-2.5f, 5});
  auto* cc = c->AddComponent<CircleCollider2D>();
  cc->radius = 1;
  cc->isTrigger = true;
  Look(*c, Sprite::Circle(kZone), {2, 2}, 1);

  GameObject* b = zone("box", {2.5f, 5});
  auto* bc = b->AddComponent<BoxCollider2D>();
  bc->size = {2, 1.2f};
  bc->isTrigger = true;
  Look(*b, Sprite::Box(kZone), {2, 1.2f}, 1);

  GameObject* k = zone("capsule", {-2.5f, -5});
  auto* kc = k->AddComponent<CapsuleCollider2D>();
  kc->size = {2.4f, 1};
  kc->direction = CapsuleDirection2D::Horizontal;
  kc->isTrigger = true;
  Look(*k, Sprite::Capsule(kZone), {2.4f, 1}, 1);

  // a concave L, drawn from the same outline (the sprite's unit box spans the collider's 2 x 2)
  GameObject* p = zone("polygon", {2.5f, -5});
  auto* pc = p->AddComponent<PolygonCollider2D>();
  pc->points = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
  pc->isTrigger = true;
  std::vector<Vec2> unit;
  // Halving takes the outline from -1..1 to -0.5..0.5, and the size {2, 2} below stretches it back
  // onto the collider.
  for (Vec2 q : pc->points) unit.push_back(q * 0.5f);
  Look(*p, Sprite::FreePolygon(unit, kZone), {2, 2}, 1);
}

void Paddle() {
  GameObject* g = CreateGameObject("Paddle");
  g->AddComponent<BoxCollider2D>()->size = {3, 0.3f};
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  rb->SetAngularVelocity(60);
  Look(*g, Sprite::Box(kPaddle), {3, 0.3f}, 3);
}

void Movers() {
  PhysicsMaterial2D bouncy;
  bouncy.friction = 0;
  bouncy.bounciness = 1;
  for (int i = 0; i < 28; ++i) {
    GameObject* g = CreateGameObject("Mover " + std::to_string(i));
    g->transform().SetPosition({Random::Range(-4.f, 4.f), Random::Range(-7.5f, 7.5f)});
    // Heights near the paddle's row become 2.5, from below as well: y = -1 also ends up above. The
    // tallest shapes then reach down to 2.15, beyond the paddle's half length of 1.5.
    if (std::abs(g->transform().position().y) < 1.8f) g->transform().SetPosition({g->transform().position().x, 2.5f});
    const Color col = kMovers[i % 4];
    Collider2D* shape = nullptr;
    switch (i % 4) {
      case 0: {
        float r = Random::Range(0.15f, 0.35f);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->radius = r;
        Look(*g, Sprite::Circle(col), {2 * r, 2 * r}, 2);
        shape = c;
        break;
      }
      case 1: {
        auto* c = g->AddComponent<BoxCollider2D>();
        c->size = {0.5f, 0.35f};
        Look(*g, Sprite::Box(col, 0.1f), c->size, 2);
        shape = c;
        break;
      }
      case 2: {
        auto* c = g->AddComponent<CapsuleCollider2D>();
        c->size = {0.3f, 0.7f};
        Look(*g, Sprite::Capsule(col), c->size, 2);
        shape = c;
        break;
      }
      default: {
        auto* c = g->AddComponent<PolygonCollider2D>();
        c->points = {{0, 0.35f}, {-0.3f, -0.25f}, {0.3f, -0.25f}};
        Look(*g, Sprite::Polygon(3, col), {0.7f, 0.7f}, 2);
        shape = c;
        break;
      }
    }
    // A new case has to set shape, since it is dereferenced here for each mover.
    shape->sharedMaterial = bouncy;
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->angularDrag = 0;
    rb->SetVelocity(HeadingToDir(Random::Range(0.f, 360.f)) * Random::Range(2.f, 5.f));
  }
}

void Build() {
  GameObject* camObj = CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  // Half the view's height is 9, so half a unit shows beyond the outer wall faces at 8.5.
  cam->orthographicSize = kHalfHeight + 1;
  cam->backgroundColor = Color::Hex(0x263238);
  // Sorting orders (walls 0, zones 1, movers 2, paddle 3) decide which group covers which, not the
  // order of these calls.
  Walls();
  Zones();
  Paddle();
  Movers();
}
}  // namespace

void Register() {
  if (!SceneManager::Has("PhysicsGallery")) SceneManager::Register("PhysicsGallery", Build);
}

}  // namespace eng::PhysicsGallery
