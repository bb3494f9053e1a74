/*
 * Builds the level editor's screen in code and registers the templates it places on the map.
 * RegisterTemplates sets up the template builders and the two placement links, and has to run
 * before something instantiates those templates. BuildEditorUi then lays a transparent click area
 * on a low canvas and the panels on a higher one. Each panel builder creates widgets, adds the
 * component that drives them and stores the widgets in its fields. Labels are looked up once while
 * building, so nothing here updates them when the language changes.
 */
#include "editor/editor_ui.h"

#include <algorithm>
#include <string>

#include "editor/placement_tools.h"
#include "editor/spawn_nodes.h"
#include "editor/level_editor.h"
#include "editor/level_file_migration.h"
#include "core/texts.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "levels/level_json.h"
#include "levels/level_scene.h"
#include "monsters/monster_looks.h"
#include "monsters/monster_kinds.h"
#include "monsters/monster_templates.h"

// [SECTION] building blocks   [SECTION] templates   [SECTION] panels

namespace editor {
namespace {

using eng::Color;
using eng::Vec2;

// Slightly transparent, so the map stays faintly visible behind a panel.
const Color kPanel{0.09f, 0.12f, 0.16f, 0.9f};
const Color kInk = Color::Hex(0x23303B);
const Color kLight = Color::Hex(0xECEFF1);
const Color kBlue = Color::Hex(0x3A86FF);
const Color kGreen = Color::Hex(0x2EC4B6);
const Color kRed = Color::Hex(0xEF476F);
const Color kOrange = Color::Hex(0xFF9F1C);
const Color kGold = Color::Hex(0xFFD166);
const Color kGrey = Color::Hex(0x78909C);

// ---------------------------------------------------------------------------------------------
// [SECTION] building blocks
// ---------------------------------------------------------------------------------------------
// Positions are given from the frame's top-left corner (x right, y down) and a size.
Vec2 At(float left, float top, Vec2 size) {
  return {left + size.x / 2 - eng::kReferenceWidth / 2, eng::kReferenceHeight / 2 - top - size.y / 2};
}

// A parent without an image of its own, stretched so that At positions work for its children.
eng::Transform* Group(eng::Transform* parent, const char* name) {
  eng::RectTransform* rt = eng::Ui::CreateElement(name, parent);
  rt->Stretch();
  return &rt->transform();
}

eng::Image* Back(eng::Transform* parent, float l, float t, Vec2 size, Color c = kPanel) {
  eng::Image* img = eng::Ui::CreateImage("Back", parent, At(l, t, size), size, c, eng::Ui::RoundedSprite(0.06f));
  return img;  // takes the pointer, so a click on a panel never places a monster
}

eng::Text* Label(eng::Transform* parent, const char* name, float l, float t, Vec2 size, std::string text, float fs,
                 Color c = kLight, eng::TextAnchor align = eng::TextAnchor::MiddleLeft) {
  eng::Text* x = eng::Ui::CreateText(name, parent, At(l, t, size), size, std::move(text), fs, c, align);
  // Without wrapping, a text longer than its box stays on one line and may run into its neighbour,
  // so leave room for longer translations.
  x->wrap = false;
  return x;
}

eng::InputField* Input(eng::Transform* parent, const char* name, float l, float t, Vec2 size, std::string hint,
                       eng::InputField::ContentType type = eng::InputField::ContentType::IntegerNumber) {
  eng::InputField* f = eng::Ui::CreateInputField(name, parent, At(l, t, size), size, std::move(hint));
  f->contentType = type;
  // Nine characters keep a whole number at 999999999 or below, which fits a 32-bit int. Free text,
  // such as a preset name, gets 24.
  f->characterLimit = type == eng::InputField::ContentType::Standard ? 24 : 9;
  // Placeholder and typed text get the same margin, so the text does not jump when typing replaces
  // the hint.
  if (eng::Text* ph = dynamic_cast<eng::Text*>(f->placeholder.get())) ph->rectTransform().Stretch(12);
  if (eng::Text* tx = f->textComponent.get()) tx->rectTransform().Stretch(12);
  return f;
}

eng::Button* Btn(eng::Transform* parent, const char* name, float l, float t, Vec2 size, std::string label, Color c,
                 Color labelColor = Color::White()) {
  eng::Button* b = eng::Ui::CreateButton(name, parent, At(l, t, size), size, std::move(label), c, labelColor);
  // Relies on the child path that CreateButton builds; if it is not found, the label keeps its
  // default size. The size follows the height up to a cap: 60 high gives 27.6, while 80 high would
  // give 36.8 and is held at 34.
  if (eng::Transform* tt = b->transform().Find("Face/Text"))
    if (auto* text = tt->gameObject().GetComponent<eng::Text>()) text->fontSize = std::min(34.f, size.y * 0.46f);
  return b;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
// The edit badge: a ring round the monster, a small pen mark at its upper right. Scaled to the
// monster's size when placed.
void BuildBadge(eng::GameObject& root) {
  eng::GameObject* image = eng::CreateGameObject("Image", &root.transform());
  auto* ring = image->AddComponent<eng::SpriteRenderer>();
  ring->sprite = eng::Sprite::Ring(0.12f, Color::White());
  ring->color = Color(1, 1, 1, 0.75f);
  ring->size = {2.3f, 2.3f};
  ring->sortingOrder = 40;
  // A child of the ring image, so it moves and scales with it. Its offset of (0.85, 0.85) is about
  // 1.2 from the centre, just on the edge of a ring with radius 1.15, and its sorting order puts
  // it in front.
  eng::GameObject* pen = eng::CreateGameObject("Pen", &image->transform());
  pen->transform().SetLocalPosition({0.85f, 0.85f});
  auto* dot = pen->AddComponent<eng::SpriteRenderer>();
  dot->sprite = eng::Sprite::Circle(kGold).WithOutline(0.18f, kInk);
  dot->size = {0.55f, 0.55f};
  dot->sortingOrder = 41;
}

// An invisible pointer: the mark sits one unit to the right of the root, so turning or scaling the
// root moves it along or across a circle. A quarter turn puts it at (0, 1), a scale of 3 at (3,
// 0).
void BuildRingGuide(eng::GameObject& root) {
  eng::GameObject* mark = eng::CreateGameObject("mark", &root.transform());
  mark->transform().SetLocalPosition({1, 0});
}

// Both spawn-node templates come from here and differ in this flag alone.
void BuildNode(eng::GameObject& root, bool allEdit) { root.AddComponent<SpawnNode>()->AllEdit = allEdit; }

void BuildPresetRow(eng::GameObject& root) {
  // Six pixels less than the row height, which leaves a gap between rows placed kPresetRowHeight
  // apart.
  const Vec2 size{200, kPresetRowHeight - 6};
  auto* rt = root.AddComponent<eng::RectTransform>();
  // Anchored to the top centre of its parent with a centred pivot, so a row's position is measured
  // from the top of the list to the middle of the row.
  rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, size);
  auto* bg = root.AddComponent<eng::Image>();
  bg->color = Color::White();
  bg->sprite = eng::Ui::RoundedSprite(0.2f);
  auto* row = root.AddComponent<SpawnNodeBadge>();
  // The four parts share the 200 pixel width without overlapping: number -98 to -66, name -66 to
  // 14, load 20 to 60, delete 61 to 99. Widening one means moving the others.
  row->id = eng::Ui::CreateText("id", &root.transform(), {-82, 0}, {32, 50}, "1", 26, kBlue);
  row->myTxt = eng::Ui::CreateText("myTxt", &root.transform(), {-26, 0}, {80, 50}, "", 22, kInk,
                                   eng::TextAnchor::MiddleLeft);
  row->myTxt->wrap = false;
  row->loadPresetButton = eng::Ui::CreateButton("Loadjiedian", &root.transform(), {40, 0}, {40, 44}, core::text::Get("editor.preset_load"), kGreen);
  row->deletePresetButton = eng::Ui::CreateButton("DelthisJiedian", &root.transform(), {80, 0}, {38, 44}, core::text::Get("editor.preset_delete"), kRed);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] panels
// ---------------------------------------------------------------------------------------------
void BuildLevelPanel(eng::Transform* canvas) {
  eng::RectTransform* rt = eng::Ui::CreateElement("SysEditor", canvas);
  rt->Stretch();
  eng::Transform* p = &rt->transform();
  // Created first so that it lies behind the widgets that follow; siblings created later are drawn
  // on top.
  Back(p, 0, 0, {1080, 330});
  auto* sys = rt->gameObject().AddComponent<LevelEditor>();
  auto* warn = rt->gameObject().AddComponent<UnsavedWarning>();
  // Follows the order of MonsterKinds, the same order the kind bar uses, so an index means the
  // same kind in both lists.
  for (const monsters::MonsterKind& k : monsters::MonsterKinds()) sys->Mons.push_back(k.templatePath);
  // The list grows with kBackgroundCount, but the three background buttons below are built by
  // hand, so another background needs a button and a field too.
  for (int b = 0; b < levels::kBackgroundCount; ++b) sys->BackGroundS.push_back(levels::BackgroundTemplate(b));
  sys->toSaveClass = warn;

  const Vec2 text{260, 50};
  sys->maxLevel = Label(p, "maxLevel", 16, 8, text, core::text::Format("editor.max_level", {"0"}), 30, kGold);
  sys->nowLevel = Label(p, "nowLevel", 280, 8, text, core::text::Format("editor.level", {"0"}), 30);
  sys->maxBO = Label(p, "maxBO", 540, 8, text, core::text::Format("editor.wave_count", {"0"}), 30);
  sys->nowBO = Label(p, "nowBO", 800, 8, text, core::text::Format("editor.wave", {"0"}), 30);

  const Vec2 in{170, 68}, btn{170, 68};
  sys->inputLevel = Input(p, "inputLevel", 12, 66, in, core::text::Get("editor.level_hint"));
  sys->readGuanka = Btn(p, "readGuanka", 190, 66, btn, core::text::Get("editor.read_level"), kBlue);
  sys->inputBo = Input(p, "inputBo", 372, 66, {150, 68}, core::text::Get("editor.wave_hint"));
  sys->readBO = Btn(p, "readBO", 530, 66, btn, core::text::Get("editor.read_wave"), kBlue);
  Label(p, "levelCaption", 720, 66, {60, 68}, core::text::Get("editor.level_caption"), 30, kGrey);
  sys->nowleve2 = Label(p, "nowleve2", 770, 62, {120, 76}, "0", 56, kGold);
  Label(p, "waveCaption", 890, 66, {60, 68}, core::text::Get("editor.wave_caption"), 30, kGrey);
  sys->nowbo2 = Label(p, "nowbo2", 940, 62, {130, 76}, "0", 56, kGreen);

  // A decimal field, since a wait may be a fraction; the level, wave and warning fields take whole
  // numbers.
  sys->inputTxtTime = Input(p, "inputTxtTime", 12, 144, {200, 68}, core::text::Get("editor.wait_hint"), eng::InputField::ContentType::DecimalNumber);
  sys->inputTime = Label(p, "inputTime", 222, 144, {230, 68}, "", 28, kLight);
  sys->inputWarning = Input(p, "inputWarring", 455, 144, {170, 68}, core::text::Get("editor.warning_hint"));
  Label(p, "warningCaption", 635, 144, {80, 68}, core::text::Get("editor.warning_caption"), 28, kGrey);
  sys->warningWave = Label(p, "WarringBO", 705, 144, {100, 68}, "", 34, kOrange);
  sys->saveBo = Btn(p, "saveBo", 810, 144, {258, 68}, core::text::Get("editor.save_wave"), kGreen);

  sys->delBo = Btn(p, "delBo", 12, 224, {190, 68}, core::text::Get("editor.delete_last_wave"), kRed);
  sys->testThisLevel = Btn(p, "testThisLevel", 210, 224, {190, 68}, core::text::Get("editor.test_play"), kOrange);
  sys->BackGround0 = Btn(p, "BackGround0", 410, 224, {140, 68}, core::text::Format("editor.background", {"0"}), Color::Hex(0x6A994E));
  sys->BackGround1 = Btn(p, "BackGround1", 558, 224, {140, 68}, core::text::Format("editor.background", {"1"}), Color::Hex(0xC9A227));
  sys->BackGround2 = Btn(p, "BackGround2", 706, 224, {140, 68}, core::text::Format("editor.background", {"2"}), Color::Hex(0x355070));
  // Read once while building, so the label shows the mode the run was started in.
  Label(p, "mode", 860, 224, {210, 68}, LevelJson::DevRun() ? core::text::Get("editor.dev_mode") : core::text::Get("editor.read_only"), 28,
        LevelJson::DevRun() ? kGreen : kRed, eng::TextAnchor::MiddleCenter);

  // the unsaved-changes warning, just under the panel
  eng::Image* w = eng::Ui::CreateImage("Warring", p, At(340, 340, {400, 64}), {400, 64}, kRed, eng::Ui::RoundedSprite(0.4f));
  // The banner hangs below the panel over the map, so it lets clicks through to the click area.
  w->raycastTarget = false;
  eng::Text* wt = eng::Ui::CreateText("Text", &w->transform(), {}, {400, 64}, core::text::Get("editor.unsaved"), 30, Color::White());
  wt->rectTransform().Stretch();
  // The field gets the whole banner, not just its text, so switching it hides the red plate as
  // well. The component itself sits on the panel's object and stays active while the banner is
  // hidden.
  warn->myText = &w->gameObject();
  w->gameObject().SetActive(false);
}

// Builds everything from 1460 down to the bottom edge at 1920: kind buttons, shape tools, node
// settings and log. It takes the click area as well, because a click there needs the kind bar
// created here.
void BuildBottom(eng::Transform* canvas, ClickBackground* click) {
  eng::Transform* bottom = Group(canvas, "Bottom");
  Back(bottom, 0, 1460, {1080, 460});

  // kinds
  eng::RectTransform* kindsRt = eng::Ui::CreateElement("Kinds", canvas);
  kindsRt->Stretch();
  auto* kinds = kindsRt->gameObject().AddComponent<MonsterKindBar>();
  // the selection frame: a gold plate behind the chosen button
  eng::Image* frame = eng::Ui::CreateImage("xuankuang", &kindsRt->transform(), At(4, 1464, {136, 92}), {136, 92},
                                           kGold, eng::Ui::RoundedSprite(0.3f));
  frame->raycastTarget = false;
  // one button per kind across the screen (eight fill it at 133.5 pixels apiece)
  const float step = std::min(133.5f, 1068.f / float(monsters::MonsterKinds().size()));
  for (const monsters::MonsterKind& kind : monsters::MonsterKinds()) {
    const int k = kind.id;
    // Template and button are added in the same pass, so both lists share their indices.
    kinds->Mons.push_back(kind.templatePath);
    // Placed by id, not by list position, so ids have to run from 1 without gaps or repeats for
    // the row to come out even.
    const float l = 10 + float(k - 1) * step;
    eng::Button* b = Btn(&kindsRt->transform(), ("b" + std::to_string(k)).c_str(), l, 1470, {step - 9.5f, 80},
                         core::text::Format("editor.kind", {std::to_string(k)}), monsters::KindColor(k));
    kinds->b.push_back(b);
  }
  kinds->xuankuang = frame;
  click->editMonSpos = kinds;

  // shapes
  eng::RectTransform* shapesRt = eng::Ui::CreateElement("Shapes", canvas);
  shapesRt->Stretch();
  auto* shapes = shapesRt->gameObject().AddComponent<FormationEditor>();
  eng::Transform* s = &shapesRt->transform();
  const Vec2 sb{204, 66};
  // Five buttons 204 wide at steps of 214 run from 10 to 1070, which fills the row; a sixth shape
  // would need narrower ones.
  shapes->Dange = Btn(s, "Dange", 10, 1560, sb, core::text::Get("editor.shape_single"), Color::White(), kInk);
  shapes->Hang = Btn(s, "Hang", 224, 1560, sb, core::text::Get("editor.shape_row"), Color::White(), kInk);
  shapes->lie = Btn(s, "lie", 438, 1560, sb, core::text::Get("editor.shape_column"), Color::White(), kInk);
  shapes->Zhenlie = Btn(s, "Zhenlie", 652, 1560, sb, core::text::Get("editor.shape_grid"), Color::White(), kInk);
  shapes->Quan = Btn(s, "Quan", 866, 1560, sb, core::text::Get("editor.shape_ring"), Color::White(), kInk);
  const Vec2 si{170, 60};
  using CT = eng::InputField::ContentType;
  // Counts, columns and rows are whole numbers, while gap, angle and radius accept fractions. Six
  // fields at steps of 178 also end at 1070.
  shapes->count = Input(s, "count", 10, 1636, si, core::text::Get("editor.count_hint"));
  shapes->interval = Input(s, "interval", 188, 1636, si, core::text::Get("editor.gap_hint"), CT::DecimalNumber);
  shapes->heng = Input(s, "heng", 366, 1636, si, core::text::Get("editor.columns_hint"));
  shapes->shu = Input(s, "shu", 544, 1636, si, core::text::Get("editor.rows_hint"));
  shapes->jiaodu = Input(s, "jiaodu", 722, 1636, si, core::text::Get("editor.angle_hint"), CT::DecimalNumber);
  shapes->banjin = Input(s, "banjin", 900, 1636, si, core::text::Get("editor.radius_hint"), CT::DecimalNumber);

  // the chosen node's spawn settings
  eng::RectTransform* setRt = eng::Ui::CreateElement("Settings", canvas);
  setRt->Stretch();
  // Chooses and edits one spawn node at a time. The select link set in RegisterTemplates reaches
  // this box through its static _settings, not through a pointer passed from here.
  auto* box = setRt->gameObject().AddComponent<SpawnNodeSettings>();
  eng::Transform* t = &setRt->transform();
  box->prev = Btn(t, "prev", 10, 1706, {70, 60}, "<", kGrey);
  box->title = Label(t, "title", 86, 1706, {290, 60}, core::text::Get("editor.no_node"), 26, kLight, eng::TextAnchor::MiddleCenter);
  box->next = Btn(t, "next", 380, 1706, {70, 60}, ">", kGrey);
  box->waitTime = Input(t, "waitTime", 458, 1706, {170, 60}, core::text::Get("editor.delay_hint"), CT::DecimalNumber);
  box->count = Input(t, "count", 636, 1706, {130, 60}, core::text::Get("editor.copies_hint"));
  box->repeatTime = Input(t, "repeatTime", 774, 1706, {150, 60}, core::text::Get("editor.interval_hint"), CT::DecimalNumber);
  box->apply = Btn(t, "apply", 932, 1706, {138, 60}, core::text::Get("editor.apply"), kBlue);

  // the log strip
  eng::Image* strip = eng::Ui::CreateImage("LogStrip", canvas, At(10, 1776, {1060, 136}), {1060, 136},
                                           Color(0, 0, 0, 0.45f), eng::Ui::RoundedSprite(0.1f));
  // Anchored at the lower left, so a short log rests on the bottom edge of the strip.
  eng::Text* lines = eng::Ui::CreateText("Text", &strip->transform(), {}, {1060, 136}, "", 25, kLight,
                                         eng::TextAnchor::LowerLeft);
  lines->rectTransform().Stretch(10);
  // A long message stays on one line instead of pushing the others out of the four-line strip.
  lines->wrap = false;
  lines->lineSpacing = 0.95f;
  auto* log = strip->gameObject().AddComponent<EditorLogStrip>();
  log->text = lines;
  log->lines = 4;
}

// Puts import and migration in a column on the left, up to x = 224, and the presets on the right
// from x = 856. The space between them stays free of panels, so clicks there reach the map.
void BuildSides(eng::Transform* canvas) {
  using CT = eng::InputField::ContentType;
  // the wave import
  eng::RectTransform* impRt = eng::Ui::CreateElement("Import", canvas);
  impRt->Stretch();
  eng::Transform* i = &impRt->transform();
  Back(i, 6, 430, {218, 300});
  Label(i, "title", 16, 436, {200, 50}, core::text::Get("editor.import_title"), 30, kGold, eng::TextAnchor::MiddleCenter);
  auto* imp = impRt->gameObject().AddComponent<WaveImport>();
  imp->level = Input(i, "level", 16, 492, {198, 62}, core::text::Get("editor.import_level"));
  imp->bo = Input(i, "bo", 16, 562, {198, 62}, core::text::Get("editor.wave_hint"));
  imp->importButton = Btn(i, "zhuru", 16, 640, {198, 74}, core::text::Get("editor.import"), kBlue);

  // the migration of level files
  eng::RectTransform* migRt = eng::Ui::CreateElement("Migration", canvas);
  migRt->Stretch();
  eng::Transform* m = &migRt->transform();
  // Starts 20 pixels below the import panel, which ends at 730; making that one taller means
  // moving this one.
  Back(m, 6, 750, {218, 300});
  Label(m, "title", 16, 756, {200, 50}, core::text::Get("editor.migration_title"), 30, kGold, eng::TextAnchor::MiddleCenter);
  auto* mig = migRt->gameObject().AddComponent<LevelFileMigration>();
  mig->add = Input(m, "add", 16, 812, {198, 62}, core::text::Get("editor.add_hint"));
  mig->jian = Input(m, "jian", 16, 882, {198, 62}, core::text::Get("editor.sub_hint"));
  mig->button = Btn(m, "button", 16, 960, {198, 74}, core::text::Get("editor.migrate"), kOrange);

  // the spawn-node presets
  eng::RectTransform* preRt = eng::Ui::CreateElement("Presets", canvas);
  preRt->Stretch();
  eng::Transform* p = &preRt->transform();
  Back(p, 856, 430, {218, 700});
  Label(p, "title", 866, 436, {200, 50}, core::text::Get("editor.presets_title"), 30, kGold, eng::TextAnchor::MiddleCenter);
  auto* presets = preRt->gameObject().AddComponent<SpawnNodePresets>();
  // The one free-text field in the editor; the others built here accept numbers.
  presets->presetName = Input(p, "jiedianName", 866, 492, {198, 62}, core::text::Get("editor.preset_name_hint"), CT::Standard);
  presets->savePresetsButton = Btn(p, "SaveJiedianButton", 866, 562, {198, 70}, core::text::Get("editor.save_node"), kGreen);
  eng::ScrollRect* list = eng::Ui::CreateScrollView("List", p, At(862, 640, {206, 480}), {206, 480}, 0);
  // Rows belong in the scrolled content, not in the view itself, or they would not move with the
  // list. The view is 206 wide, enough for the 200 pixel rows.
  presets->presetList = list->content;
}

}  // namespace

void RegisterTemplates() {
  // Reports whether the object is a spawn node at all: one without the component is left unchanged
  // and gives false.
  PlacementLinks::startNode = [](eng::GameObject& n) {
    SpawnNode* node = n.GetComponent<SpawnNode>();
    if (node) node->AllEdit = true;
    return node != nullptr;
  };
  PlacementLinks::select = [](eng::GameObject* node, eng::GameObject* monster) {
    // Looked up at each call, so the link can be set before the panels exist; until then a
    // selection is dropped.
    SpawnNodeSettings* box = SpawnNodeSettings::_settings.get();
    if (!box) return;
    // A node wins when both are given, and a call with neither leaves the current selection alone.
    if (node) box->Select(node->GetComponent<SpawnNode>());
    else if (monster) box->SelectMonster(monster);
  };
  eng::Templates::Register(kEditMonCanvasTemplate, BuildBadge);
  eng::Templates::Register(kRingGuideTemplate, BuildRingGuide);
  // Nodes made from this template start with AllEdit on, those from the import template with it
  // off.
  eng::Templates::Register(kSpawnNodeTemplate, [](eng::GameObject& r) { BuildNode(r, true); });
  eng::Templates::Register(kSpawnNodeImportTemplate, [](eng::GameObject& r) { BuildNode(r, false); });
  eng::Templates::Register(kPresetRowTemplate, BuildPresetRow);
}

// The click area comes first because BuildBottom has to hand it the kind bar.
void BuildEditorUi() {
  // the click area under everything else
  eng::Canvas* clickCanvas = eng::Ui::CreateCanvas("EditorClickCanvas", 0);
  // Fully transparent yet still an image, which gives the whole screen something for the pointer
  // to hit.
  eng::Image* area = eng::Ui::CreateImage("ClickArea", &clickCanvas->transform(), {}, {1080, 1920}, Color::Clear());
  area->rectTransform().Stretch();
  auto* click = area->gameObject().AddComponent<ClickBackground>();
  click->nodeTemplate = kSpawnNodeTemplate;

  eng::Canvas* canvas = eng::Ui::CreateCanvas("EditorCanvas", 10);
  eng::Transform* c = &canvas->transform();
  BuildLevelPanel(c);
  BuildSides(c);
  BuildBottom(c, click);
}

}  // namespace editor
