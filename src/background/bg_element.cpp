/*
 * Background scene elements that are built from Lua tables and ticked and drawn by their scene.
 * BGElement keeps position, size, direction, sort and rotation, rescales them on load and
 * snapshots them so RestoreLoadedState can return to them. Each kind adds its own resource through
 * SetResource. Decal kinds push quads into the scene's shared batch, while soft bodies, bipeds and
 * particle systems flush that batch and draw themselves, keeping draw order. CreateElement maps a
 * type name to a kind or to a registered custom component, and CloneElement rebuilds an element by
 * that name before copying its state.
 */
#include "background/bg_element.h"

#include <algorithm>
#include <cmath>

#include "background/bg_scene.h"
#include "core/game_clock.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "graphics/quad_builder.h"
#include "particles/effect_store.h"
#include "particles/emitter_group.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/biped_instance.h"
#include "vfx/soft_body.h"

namespace background {

namespace {

// Indexed by kind value: CreateElement turns the matching index into the kind, and GetKindName and
// GetTypeName read the name back, so this order and kBGKindNameCount must follow the kind
// constants.
const char* const kBGKindNames[] = {"partsys",   "decal",    "uvdecal", "bobdecal", "rotdecal",
                                    "glowdecal", "pandecal", "biped",   "softbody"};
constexpr int32_t kBGKindNameCount = 9;
// The fraction of the 0..1 screen that an element may lie beyond and still count as visible.
constexpr float kBGVisibleMargin = 0.05f;
constexpr float kBGRotateSpeed = 300.0f;
constexpr float kBGBobReach = 0.1f;
constexpr float kBGUVSpeed = 2.0f;
constexpr float kBGUVWrap = 3.0f;

Vec2 BGRescaled(const Vec2& v) {
  const Vec2 f = BGScene::RescaleFactor();
  return Vec2(v.x * f.x, v.y * f.y);
}

// Into -1 .. max - 1 by whole steps of max, counted rather than looped so a far position
// costs no more than a near one.
float BGWrapOffset(float d, float max) {
  // With max 4, d = 10 becomes 10 - 4 * ceil(7 / 4) = 2, and d = -6 becomes -6 + 4 * ceil(5 / 4) =
  // 2. A max that is not above 0, or a non-finite d, comes back unchanged.
  if (!(max > 0.0f) || !std::isfinite(d)) return d;
  if (d > max - 1.0f) d -= max * std::ceil((d - (max - 1.0f)) / max);
  if (d < -1.0f) d += max * std::ceil((-1.0f - d) / max);
  return d;
}

// Opacity in the top byte over white; out-of-range opacities are held to 0..1.
uint32_t BGAlphaColour(float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  // The byte is truncated, so alpha 0.5 gives 127.
  return (static_cast<uint32_t>(a * 255.0f) << 24) + 0xFFFFFFu;
}

}  // namespace

std::string GetKindName(int32_t kind) {
  if (kind >= 0 && kind < kBGKindNameCount) return kBGKindNames[kind];
  return "unknown";
}

// ---------------------------------------------------------------------------------------
// Base

BGElement::BGElement(BGScene* owner)
    : scene(owner), extent(32.0f * ScreenMetrics.invWidth, 32.0f * ScreenMetrics.invHeight) {}

BGElement::~BGElement() = default;

void BGElement::DrawOutline(const Vec2& camera, float zoom) {
  const Vec2 s = ScreenCentre(camera, zoom);
  const Vec2 half = size * (zoom * 0.5f);
  dd::DebugDraw::Instance().AddBox2D(s - half, s + half, 0xFFFF0000u, false);
}

void BGElement::Tick(float /*dt*/) {}

void BGElement::Load(const LuaPlus::LuaObject& table) {
  // Size defaults to the current size, so a size set by a constructor survives a table without
  // Size. panOrigin starts at the loaded position, and the whole state is snapshotted for
  // RestoreLoadedState.
  position = BGRescaled(script::ReadVec2(table, "Pos", Vec2(0.0f, 0.0f)));
  size = BGRescaled(script::ReadVec2(table, "Size", size));
  direction = BGRescaled(script::ReadVec2(table, "Dir", Vec2(0.0f, 0.0f)));
  sort = script::ReadFloat(table, "Sort", 0.0f);
  rotation = script::ReadFloat(table, "Rotation", 0.0f);
  panOrigin = position;
  loaded = {position, size, direction, panOrigin, sort, rotation};
  hasLoadedState = true;
}

void BGElement::Save(WriteLua& writer) const {
  writer.WriteString("Type", GetTypeName());
  writer.WriteVec2("Pos", position);
  writer.WriteVec2("Size", size);
  writer.WriteVec2("Dir", direction);
  writer.WriteFloat("Sort", sort);
  writer.WriteFloat("Rotation", rotation);
}

void BGElement::UpdateExtent() {
  // A square of half the larger side: size (0.2, 0.1) gives extent (0.1, 0.1).
  const float m = size.x > size.y ? size.x : size.y;
  extent = Vec2(m * 0.5f, m * 0.5f);
}

void BGElement::UnloadResources() {}

void BGElement::ResetState() {}

bool BGElement::UsesResource(const std::string& /*text*/) const {
  return false;
}

std::string BGElement::GetResourceName() const {
  return "";
}

void BGElement::CopyFrom(const BGElement& other) {
  // size and panOrigin are not copied; the copy keeps its own.
  position = other.position;
  direction = other.direction;
  sort = other.sort;
  rotation = other.rotation;
  loaded = other.loaded;
  hasLoadedState = other.hasLoadedState;
}

void BGElement::RestoreLoadedState() {
  // Without a prior Load there is nothing to restore, and ResetState is skipped as well.
  if (!hasLoadedState) return;
  position = loaded.position;
  size = loaded.size;
  direction = loaded.direction;
  panOrigin = loaded.panOrigin;
  sort = loaded.sort;
  rotation = loaded.rotation;
  ResetState();
}

Vec2 BGElement::ScreenCentre(const Vec2& camera, float zoom) const {
  // With wrapping and cameraMax.x 4, position.x 5 and camera.x 0 give d.x 1; with size.x 0.2 and
  // zoom 1, the centre lands at x 1.1.
  Vec2 d = position - camera;
  // Wrapping needs a positive Max; a scene without one is drawn unwrapped.
  if (scene && scene->wrap) {
    const Vec2 max = scene->cameraMax;
    d.x = BGWrapOffset(d.x, max.x);
    d.y = BGWrapOffset(d.y, max.y);
  }
  return (d + size * 0.5f) * zoom;
}

bool BGElement::IsVisible(const Vec2& camera, float zoom) const {
  // Visible when the box of extent times zoom around the centre reaches into the screen's 0..1
  // square, widened by the margin on every side.
  const Vec2 s = ScreenCentre(camera, zoom);
  const Vec2 r = extent * zoom;
  return s.x - r.x <= 1.0f + kBGVisibleMargin && s.y - r.y <= 1.0f + kBGVisibleMargin &&
         s.x + r.x >= -kBGVisibleMargin && s.y + r.y >= -kBGVisibleMargin;
}

std::string BGElement::GetTypeName() const {
  // Custom elements carry their component name, so a saved Type finds its factory again through
  // CreateElement.
  if (kind < kBGKindNameCount && kind >= 0) return kBGKindNames[kind];
  return name;
}

// ---------------------------------------------------------------------------------------
// Decals

BGDecal::BGDecal(BGScene* owner) : BGElement(owner) {
  kind = kBGDecal;
  // A random start phase keeps decals of one kind from bobbing or glowing in step.
  phase = RandomGen::Instance().RangeFloat(0.0f, 10.0f);
}

void BGDecal::SetResource(const std::string& resourceName) {
  spriteImg = resourceName;
  // The picture is set from this name on the next Tick, not here.
  pictureLoaded = false;
}

void BGDecal::Load(const LuaPlus::LuaObject& table) {
  spriteImg = script::ReadString(table, "SpriteImg", "");
  additive = script::ReadBool(table, "Additive", false);
  alpha = script::ReadFloat(table, "Alpha", 1.0f);
  SetResource(spriteImg);
  BGElement::Load(table);
  loadedAlpha = alpha;
  loadedAdditive = additive;
  // keepSize makes Tick keep the loaded Size instead of taking the picture's own size.
  keepSize = true;
  UpdateExtent();
}

void BGDecal::Save(WriteLua& writer) const {
  BGElement::Save(writer);
  writer.WriteString("SpriteImg", spriteImg);
  writer.WriteInt("Additive", additive ? 1 : 0);
  writer.WriteFloat("Alpha", alpha);
}

void BGDecal::Tick(float dt) {
  picture.Animate(dt);
  // The image is set once after each SetResource; the size comes from the picture only when
  // keepSize is false.
  if (!pictureLoaded) {
    picture.SetImage(spriteImg, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    if (!keepSize) picture.GetSize(size, 1.0f);
    picture.additive = additive;
    pictureLoaded = true;
  }
  UpdateExtent();
}

uint32_t BGDecal::Colour() const {
  return BGAlphaColour(alpha);
}

void BGDecal::DrawAt(const Vec2& centre, const Vec2& drawSize) {
  Image* texture = picture.CurrentImage();
  if (!texture) return;
  ScreenVertex quad[6];
  BuildRotatedQuad(centre, drawSize, rotation, picture.uv1, picture.uv2, Colour(), quad);
  // The quad joins the scene's batch, which merges it with neighbouring quads that share a surface
  // and a blend.
  scene->GetBatch().Add(texture, additive, quad);
}

void BGDecal::Render(const Vec2& camera, float zoom) {
  DrawAt(ScreenCentre(camera, zoom), size * zoom);
}

void BGDecal::UnloadResources() {
  picture.UnloadResource();
}

void BGDecal::ResetState() {
  additive = loadedAdditive;
  alpha = loadedAlpha;
}

bool BGDecal::UsesResource(const std::string& text) const {
  return spriteImg.find(text) != std::string::npos;
}

std::string BGDecal::GetResourceName() const {
  return spriteImg;
}

void BGDecal::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  const auto* decal = dynamic_cast<const BGDecal*>(&other);
  // Decal fields are copied only from another decal; SetResource makes the copy load the same
  // picture on its next Tick.
  if (!decal) return;
  additive = decal->additive;
  SetResource(decal->spriteImg);
  alpha = decal->alpha;
  loadedAlpha = decal->loadedAlpha;
  loadedAdditive = decal->loadedAdditive;
}

BGPanDecal::BGPanDecal(BGScene* owner) : BGDecal(owner) {
  kind = kBGPanDecal;
}

void BGPanDecal::Tick(float dt) {
  position += direction * dt;
  const Vec2 c = scene->GetCameraPosition();
  // Once off screen, the decal comes back from the side it moves away from, along its main axis.
  // With direction (0.1, 0.02) it moves right, so x goes to camera.x - size.x, just left of the
  // view, and y returns to panOrigin.y. Moving left, x goes to camera.x + 1.
  if (!IsVisible(c, scene->zoom)) {
    const Vec2 d = direction;
    if (std::fabs(d.x) > std::fabs(d.y)) {
      position = Vec2(d.x > 0.0f ? c.x - size.x : c.x + 1.0f, panOrigin.y);
    } else {
      position = Vec2(panOrigin.x, d.y > 0.0f ? c.y - size.y : c.y + 1.0f);
    }
  }
  BGDecal::Tick(dt);
}

BGRotDecal::BGRotDecal(BGScene* owner) : BGDecal(owner) {
  kind = kBGRotDecal;
}

void BGRotDecal::Tick(float dt) {
  // The turn rate is the sum of direction's components times 300 per second, so direction (0.01,
  // 0) adds 3 to rotation each second.
  rotation += (direction.x + direction.y) * dt * kBGRotateSpeed;
  BGDecal::Tick(dt);
}

BGBobDecal::BGBobDecal(BGScene* owner) : BGDecal(owner) {
  kind = kBGBobDecal;
}

void BGBobDecal::Tick(float dt) {
  phase += dt;
  BGDecal::Tick(dt);
}

void BGBobDecal::Render(const Vec2& camera, float zoom) {
  // The centre swings along direction by up to 0.1 times zoom, one full swing for every 2π seconds
  // of phase.
  const float swing = std::sin(phase) * kBGBobReach * zoom;
  DrawAt(ScreenCentre(camera, zoom) + Vec2(direction.x * swing, direction.y * swing), size * zoom);
}

BGUVDecal::BGUVDecal(BGScene* owner) : BGDecal(owner) {
  kind = kBGUVDecal;
}

void BGUVDecal::Tick(float dt) {
  phase += dt;
  BGDecal::Tick(dt);
}

void BGUVDecal::Render(const Vec2& camera, float zoom) {
  // The scroll advances in Render, using the clock's frame time rather than Tick's dt. It is added
  // to the UVs only for this draw and then taken off again, so the picture's own UVs stay
  // unchanged.
  textureOffset += direction * (kBGUVSpeed * GameClock::Instance().frameTime);
  // Only a growing offset wraps.
  if (textureOffset.x > kBGUVWrap) textureOffset.x -= kBGUVWrap;
  if (textureOffset.y > kBGUVWrap) textureOffset.y -= kBGUVWrap;
  picture.uv1 += textureOffset;
  picture.uv2 += textureOffset;
  BGDecal::Render(camera, zoom);
  picture.uv1 -= textureOffset;
  picture.uv2 -= textureOffset;
}

BGGlowDecal::BGGlowDecal(BGScene* owner) : BGDecal(owner) {
  kind = kBGGlowDecal;
}

void BGGlowDecal::Tick(float dt) {
  phase += dt;
  BGDecal::Tick(dt);
}

void BGGlowDecal::Render(const Vec2& camera, float zoom) {
  // Alpha runs between 0.5 and 1.0, one cycle about every 4 seconds (2π / 1.57); ResetState sets
  // the forced additive blend and the alpha back.
  alpha = std::sin(phase * 1.57f) * 0.25f + 0.75f;
  additive = true;
  BGDecal::Render(camera, zoom);
}

// ---------------------------------------------------------------------------------------
// Soft bodies

BGSoftbody::BGSoftbody(BGScene* owner) : BGElement(owner) {
  kind = kBGSoftbody;
  size = Vec2(0.1f, 0.1f);
}

BGSoftbody::~BGSoftbody() = default;

void BGSoftbody::SetResource(const std::string& resourceName) {
  softbodyFile = resourceName;
  // The empty name (a new soft body brush's first element) names no file: no body, no error.
  if (resourceName.empty()) {
    softbody.reset();
    return;
  }
  softbody = std::make_unique<vfx::SFXSoftbody>(true);
  // Size and extent follow the body only when it loads.
  if (softbody->Load(softbodyFile)) {
    size = softbody->GetSize();
    UpdateExtent();
  }
}

void BGSoftbody::Load(const LuaPlus::LuaObject& table) {
  // The base is loaded first, so a body that loads replaces the table's Size with its own.
  BGElement::Load(table);
  softbodyFile = script::ReadString(table, "Softbody", "");
  alpha = loadedAlpha = script::ReadFloat(table, "Alpha", 1.0f);
  additive = loadedAdditive = script::ReadBool(table, "Additive", false);
  SetResource(softbodyFile);
}

void BGSoftbody::Save(WriteLua& writer) const {
  BGElement::Save(writer);
  writer.WriteString("Softbody", softbodyFile);
  writer.WriteFloat("Alpha", alpha);
  writer.WriteInt("Additive", additive ? 1 : 0);
}

void BGSoftbody::Tick(float dt) {
  if (!softbody) return;
  // Update sees the body at its screen centre, and the body's tilt becomes the element's rotation.
  softbody->offset = ScreenCentre(scene->GetCameraPosition(), scene->zoom);
  softbody->Update(dt);
  rotation = softbody->GetTilt();
}

void BGSoftbody::Render(const Vec2& camera, float zoom) {
  if (!softbody) return;
  // Quads queued before this body are drawn first, so layer order holds.
  scene->GetBatch().Flush();
  softbody->color = BGAlphaColour(alpha);
  softbody->additive = additive;
  // The offset is rebuilt from the centre without the camera, minus half the zoomed size, because
  // the camera is passed to Render separately.
  softbody->offset = ScreenCentre(Vec2(0.0f, 0.0f), zoom) - size * (zoom * 0.5f);
  softbody->Render(camera, zoom);
}

void BGSoftbody::DrawOutline(const Vec2& camera, float zoom) {
  BGElement::DrawOutline(camera, zoom);
  if (!softbody) return;
  softbody->offset = position + size * 0.5f - size * (zoom * 0.5f);
  softbody->RenderDebug(camera, zoom);
}

void BGSoftbody::ResetState() {
  alpha = loadedAlpha;
  additive = loadedAdditive;
  // Rebuilding from the file makes a new body, dropping whatever the old one had simulated.
  SetResource(softbodyFile);
}

void BGSoftbody::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* body = dynamic_cast<const BGSoftbody*>(&other)) softbodyFile = body->softbodyFile;
}

// ---------------------------------------------------------------------------------------
// Bipeds

BGBiped::BGBiped(BGScene* owner) : BGElement(owner) {
  kind = kBGBiped;
  size = Vec2(0.1f, 0.1f);
}

BGBiped::~BGBiped() = default;

void BGBiped::SetResource(const std::string& resourceName) {
  bipedName = resourceName;
  // An empty name keeps any animation already made.
  if (bipedName.empty()) return;
  animation = std::make_unique<bones::BipedInstance>();
  animation->SetAnimation(bipedName, false);
  animation->LoadImages();
  Vec2 low(0.0f, 0.0f);
  Vec2 high(0.0f, 0.0f);
  animation->GetExtents(low, high);
  // The size is the span of the animation's extents, high minus low.
  size = high - low;
  UpdateExtent();
}

void BGBiped::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  bipedName = script::ReadString(table, "Biped", "");
  const bool flipped = script::ReadBool(table, "Flipped", false);
  SetResource(bipedName);
  // The flip needs an animation; without one it is dropped, and Save then writes no Flipped entry.
  if (animation) animation->SetMirrored(flipped);
}

void BGBiped::Save(WriteLua& writer) const {
  BGElement::Save(writer);
  writer.WriteString("Biped", bipedName);
  if (animation) writer.WriteInt("Flipped", animation->IsMirrored() ? 1 : 0);
}

void BGBiped::Tick(float dt) {
  if (animation) animation->Update(dt);
}

void BGBiped::Render(const Vec2& camera, float zoom) {
  if (!animation) return;
  scene->GetBatch().Flush();
  animation->scale = zoom;
  animation->position = ScreenCentre(camera, zoom);
  animation->Render(Vec2(0.0f, 0.0f));
}

void BGBiped::UpdateExtent() {
  // Half the size on each axis, unlike the base's square of the larger side.
  extent = size * 0.5f;
}

void BGBiped::ResetState() {
  if (animation) animation->Rewind();
}

void BGBiped::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* biped = dynamic_cast<const BGBiped*>(&other)) bipedName = biped->bipedName;
}

// ---------------------------------------------------------------------------------------
// Particle systems

BGPartSys::BGPartSys(BGScene* owner) : BGElement(owner) {
  kind = kBGPartSys;
  size = Vec2(0.1f, 0.1f);
}

BGPartSys::~BGPartSys() {
  // Each acquired system is released once, either here or in SetResource.
  if (system) part2d::Part2DCache::Instance().Release(system);
}

void BGPartSys::SetResource(const std::string& resourceName) {
  partSysFile = resourceName;
  // The old system is released before a new one is acquired, also when the new name is empty.
  if (system) part2d::Part2DCache::Instance().Release(system);
  system = nullptr;
  // The empty name (a new particle brush's first element) names no file: no system, no error.
  if (resourceName.empty()) return;
  system = part2d::Part2DCache::Instance().Acquire(partSysFile, 0, false);
}

void BGPartSys::Load(const LuaPlus::LuaObject& table) {
  BGElement::Load(table);
  SetResource(script::ReadString(table, "PartSys", ""));
}

void BGPartSys::Save(WriteLua& writer) const {
  BGElement::Save(writer);
  writer.WriteString("PartSys", partSysFile);
}

void BGPartSys::Tick(float dt) {
  if (!system) return;
  system->Tick(dt);
  system->position = ScreenCentre(scene->GetCameraPosition(), scene->zoom);
  system->EmitAlong(dt, position, size);
  // extent is the full size rather than half, so the visibility box is twice the element's size.
  extent = size;
}

void BGPartSys::Render(const Vec2& camera, float zoom) {
  if (!system) return;
  scene->GetBatch().Flush();
  system->position = ScreenCentre(camera, zoom);
  system->Render(camera, zoom, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

void BGPartSys::ResetState() {
  if (system) system->Reset();
}

void BGPartSys::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  if (const auto* partSys = dynamic_cast<const BGPartSys*>(&other)) {
    partSysFile = partSys->partSysFile;
  }
}

// ---------------------------------------------------------------------------------------
// Factories

CustomComponentFactory& CustomComponentFactory::Instance() {
  static CustomComponentFactory factory;
  return factory;
}

bool CustomComponentFactory::Register(const std::string& componentName, int32_t keyCode,
                                      ComponentCreator create, ComponentBrushCreator createBrush) {
  auto data = std::make_unique<CreateComponentData>();
  data->name = componentName;
  data->keyCode = keyCode;
  data->create = create;
  data->createBrush = createBrush;
  return components_.Add(componentName, std::move(data));
}

std::unique_ptr<BGElement> CustomComponentFactory::Create(const std::string& componentName,
                                                          BGScene* scene) const {
  const CreateComponentData* data = components_.Find(componentName);
  if (!data || !data->create) return nullptr;
  std::unique_ptr<BGElement> element(data->create(scene));
  if (!element) return nullptr;
  // The kind and name let GetTypeName save this element under its component name.
  element->kind = kBGCustom;
  element->name = componentName;
  return element;
}

std::unique_ptr<BGElement> CreateElement(BGScene* scene, const std::string& typeName) {
  int32_t kind = kBGUnknown;
  // Built-in names match without regard to case; anything else goes to the custom factory under
  // the name as given, and gives null when none is registered.
  for (int32_t i = 0; i < kBGKindNameCount; ++i) {
    if (util::EqualsNoCase(typeName, kBGKindNames[i])) {
      kind = i;
      break;
    }
  }
  switch (kind) {
    case kBGPartSys:
      return std::make_unique<BGPartSys>(scene);
    case kBGDecal:
      return std::make_unique<BGDecal>(scene);
    case kBGUVDecal:
      return std::make_unique<BGUVDecal>(scene);
    case kBGBobDecal:
      return std::make_unique<BGBobDecal>(scene);
    case kBGRotDecal:
      return std::make_unique<BGRotDecal>(scene);
    case kBGGlowDecal:
      return std::make_unique<BGGlowDecal>(scene);
    case kBGPanDecal:
      return std::make_unique<BGPanDecal>(scene);
    case kBGBiped:
      return std::make_unique<BGBiped>(scene);
    case kBGSoftbody:
      return std::make_unique<BGSoftbody>(scene);
    default:
      return CustomComponentFactory::Instance().Create(typeName, scene);
  }
}

std::unique_ptr<BGElement> CreateElementFromTable(BGScene* scene, const LuaPlus::LuaObject& table) {
  // A table without a non-empty Type, or whose type makes no element, gives null; Load runs only
  // on a created element.
  if (!table.IsTable()) return nullptr;
  const std::string typeName = script::ReadString(table, "Type", "");
  if (typeName.empty()) return nullptr;
  std::unique_ptr<BGElement> element = CreateElement(scene, typeName);
  if (element) element->Load(table);
  return element;
}

std::unique_ptr<BGElement> CloneElement(const BGElement& element) {
  // Cloning goes through the type name, so custom components are rebuilt by their factory.
  // CopyFrom then copies the state, and for particle systems, bipeds and soft bodies that means
  // only the resource name, without making the system, animation or body.
  std::unique_ptr<BGElement> copy = CreateElement(element.scene, element.GetTypeName());
  if (copy) copy->CopyFrom(element);
  return copy;
}

}  // namespace background
